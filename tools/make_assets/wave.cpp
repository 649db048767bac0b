#include "animations.h"
#include "keyed_cycle.h"

namespace marionette::assets {
namespace {

// Four phases of four frames: the hand goes out and back once in 0.64 s.
constexpr int kPhases = 4;
constexpr int kFramesPerPhase = 4;

constexpr double kLean = -1;
constexpr double kRoll = -2;  // the trunk leans a little away from the raised arm
// The roll lowers the left hip by 17 sin 2 degrees = 0.6 units; the left
// knee bends (thigh forwards, shin back by as much, the foot flat) to lift
// that sole by 130 (1 - cos 5.5 degrees) = 0.6, back onto the ground.
constexpr double kLeftKneeHalfBend = 5.5;
constexpr double kWaveSwing[kPhases] = {0, 20, 0, -20};  // the forearm about z
constexpr double kShoulderSpread = -6;                    // the right upper arm's base rotation

// The right upper arm out to the side, a little above level, and the
// forearm up; the head tilts and turns towards the hand.
constexpr double kUpperArmForward = 10, kUpperArmRaise = -100;
constexpr double kForearmUp = -165;

PhasePose WavePose(int phase) {
  PhasePose pose{};
  pose[kPelvis] = Degrees(kLean, 0, kRoll);
  pose[kHead] = Degrees(-kLean, -8, 5 - kRoll);
  pose[kRightThigh] = Degrees(-kLean, 0, -kRoll);
  pose[kLeftThigh] = Degrees(kLeftKneeHalfBend - kLean, 0, -kRoll);
  pose[kLeftShin] = Degrees(-2 * kLeftKneeHalfBend, 0, 0);
  pose[kLeftFoot] = Degrees(kLeftKneeHalfBend, 0, 0);
  pose[kRightUpperArm] = Degrees(kUpperArmForward - kLean, 0, kUpperArmRaise - kRoll - kShoulderSpread);
  pose[kRightForearm] = Degrees(0, 0, kForearmUp - kUpperArmRaise + kWaveSwing[phase]);
  pose[kLeftUpperArm] = Degrees(1 - kLean, 0, 0);
  pose[kLeftForearm] = Degrees(4, 0, 0);
  return pose;
}

}  // namespace

Animation MakeWave() {
  std::vector<PhasePose> phases;
  for (int phase = 0; phase < kPhases; ++phase) phases.push_back(WavePose(phase));
  return MakeCycle("wave", phases, kFramesPerPhase);
}

}  // namespace marionette::assets
