#pragma once
// The figure's twelve bones. Every parent has a lower number than its child,
// so one pass in bone order poses the whole chain. Left is the figure's own
// left, towards -x (it faces +z).
#include "model/model_records.h"

namespace marionette::assets {

enum Bone : std::int16_t {
  kPelvis = 1,  // the root: pelvis and torso
  kHead = 2,
  kLeftThigh = 3,
  kLeftShin = 4,
  kRightThigh = 5,
  kRightShin = 6,
  kLeftFoot = 7,
  kRightFoot = 8,
  kLeftUpperArm = 9,
  kLeftForearm = 10,
  kRightUpperArm = 11,
  kRightForearm = 12,
};
constexpr std::int16_t kBoneCount = 12;

// Bones 1 to 12; bone i draws mesh i.
IndexedList<SkeletonBone> MakeSkeleton();

}  // namespace marionette::assets
