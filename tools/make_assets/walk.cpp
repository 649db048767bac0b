#include "animations.h"
#include "keyed_cycle.h"

namespace marionette::assets {
namespace {

// Ten phases of three frames: a cycle of 30 key frames, 1.2 s at the
// program's 25 frames a second. Phase 0 is the left heel strike; the right
// side runs half a cycle behind.
constexpr int kPhases = 10;
constexpr int kFramesPerPhase = 3;

struct LegPhase {
  double thigh;  // from hanging straight down, forwards positive
  double knee;   // flexion, the shin folding back
  double foot;   // from flat, toes up positive
};
// Stance from phase 0 to 5 (the foot flat on the ground, rolling from heel
// to toe), toe-off at 6, the swing with the knee folding and reaching out.
constexpr LegPhase kLeftLeg[kPhases] = {
    {18, 2, 10}, {14, 12, 0},   {7, 6, 0},    {0, 2, 0},   {-7, 3, 0},
    {-13, 8, -10}, {-10, 35, -28}, {6, 58, -15}, {20, 40, 0}, {21, 12, 8},
};

struct ArmPhase {
  double shoulder;  // from hanging, forwards positive
  double elbow;     // flexion on top of the resting bend
};
// The left arm swings against the left leg, bending more as it comes forward.
constexpr ArmPhase kLeftArm[kPhases] = {
    {-14, 4}, {-12, 3}, {-7, 4}, {0, 7}, {8, 12}, {14, 16}, {12, 14}, {7, 10}, {0, 7}, {-8, 5},
};

struct TrunkPhase {
  double lean;   // about x: negative leans forwards
  double twist;  // about y: the shoulders turning with the arms
  double roll;   // about z: dropping towards the swinging leg
};
constexpr TrunkPhase kTrunk[kPhases] = {
    {-3, -2.5, 0},   {-3.5, -2, 1.2}, {-3, -1, 1.5}, {-2.5, 0.5, 1}, {-3, 1.5, 0.3},
    {-3, 2.5, 0},    {-3.5, 2, -1.2}, {-3, 1, -1.5}, {-2.5, -0.5, -1}, {-3, -1.5, -0.3},
};

// The legs stay in their own planes: the thigh's key takes off the trunk's
// lean, twist and roll.
void PoseLeg(PhasePose& pose, const TrunkPhase& trunk, const LegPhase& leg, Bone thigh, Bone shin,
             Bone foot) {
  const double shin_angle = leg.thigh - leg.knee;
  pose[thigh] = Degrees(leg.thigh - trunk.lean, -trunk.twist, -trunk.roll);
  pose[shin] = Degrees(-leg.knee, 0, 0);
  pose[foot] = Degrees(leg.foot - shin_angle, 0, 0);
}

void PoseArm(PhasePose& pose, const TrunkPhase& trunk, const ArmPhase& arm, Bone upper, Bone fore) {
  pose[upper] = Degrees(arm.shoulder - trunk.lean, 0, 0);
  pose[fore] = Degrees(arm.elbow, 0, 0);
}

PhasePose WalkPose(int phase) {
  const int opposite = (phase + kPhases / 2) % kPhases;
  const TrunkPhase& trunk = kTrunk[phase];
  PhasePose pose{};
  pose[kPelvis] = Degrees(trunk.lean, trunk.twist, trunk.roll);
  pose[kHead] = Degrees(-trunk.lean, -trunk.twist, -trunk.roll);  // the head stays level, eyes ahead
  PoseLeg(pose, trunk, kLeftLeg[phase], kLeftThigh, kLeftShin, kLeftFoot);
  PoseLeg(pose, trunk, kLeftLeg[opposite], kRightThigh, kRightShin, kRightFoot);
  PoseArm(pose, trunk, kLeftArm[phase], kLeftUpperArm, kLeftForearm);
  PoseArm(pose, trunk, kLeftArm[opposite], kRightUpperArm, kRightForearm);
  return pose;
}

}  // namespace

Animation MakeWalk() {
  std::vector<PhasePose> phases;
  for (int phase = 0; phase < kPhases; ++phase) phases.push_back(WalkPose(phase));
  return MakeCycle("walk", phases, kFramesPerPhase);
}

}  // namespace marionette::assets
