#include "animations.h"
#include "keyed_cycle.h"

namespace marionette::assets {
namespace {

// Four phases of fifteen frames: one slow breath, 2.4 s.
constexpr int kPhases = 4;
constexpr int kFramesPerPhase = 15;

constexpr double kLean[kPhases] = {-1, -1.8, -1, -0.2};     // the chest rising and settling
constexpr double kGlance[kPhases] = {0, 6, 0, -6};          // the head turning about y
constexpr double kArmSway[kPhases] = {1, 2, 1, 0};          // shoulders, forwards positive
constexpr double kElbow[kPhases] = {2, 3, 2, 1};

PhasePose IdlePose(int phase) {
  const int opposite = (phase + kPhases / 2) % kPhases;
  const double lean = kLean[phase];
  PhasePose pose{};
  pose[kPelvis] = Degrees(lean, 0, 0);
  pose[kHead] = Degrees(1 - lean, kGlance[phase], 0);
  for (Bone thigh : {kLeftThigh, kRightThigh}) pose[thigh] = Degrees(-lean, 0, 0);  // legs upright
  pose[kLeftUpperArm] = Degrees(kArmSway[phase] - lean, 0, 0);
  pose[kRightUpperArm] = Degrees(kArmSway[opposite] - lean, 0, 0);
  pose[kLeftForearm] = Degrees(kElbow[phase], 0, 0);
  pose[kRightForearm] = Degrees(kElbow[opposite], 0, 0);
  return pose;
}

}  // namespace

Animation MakeIdle() {
  std::vector<PhasePose> phases;
  for (int phase = 0; phase < kPhases; ++phase) phases.push_back(IdlePose(phase));
  return MakeCycle("idle", phases, kFramesPerPhase);
}

}  // namespace marionette::assets
