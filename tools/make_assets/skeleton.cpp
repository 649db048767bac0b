/*
 * Builds the figure's bone list from a table of parents, joint offsets and resting rotations.
 * Offsets are relative to the parent, so a limb is a chain: the shin sits one thigh length below
 * the thigh's joint, the foot one shin length below the shin's.
 */
#include "skeleton.h"

#include "figure_dimensions.h"
#include "platform/dx7/matrix.h"

namespace marionette::assets {
namespace {

// The arms hang a little away from the body, the elbows a little bent.
constexpr float kArmSpread = 6;
constexpr float kElbowBend = 8;

struct BoneSpec {
  Bone number;
  Bone parent;  // kPelvis's parent is 0
  D3DVECTOR offset;
  D3DVECTOR base_rot;
  const char* label;
};

constexpr float F(double value) { return static_cast<float>(value); }

}  // namespace

IndexedList<SkeletonBone> MakeSkeleton() {
  // The two sides mirror each other: x offsets and the arm spread about z change sign, while the
  // elbow bend about x is the same for both.
  const BoneSpec specs[] = {
      {kPelvis, Bone{0}, {0, 0, 0}, {0, 0, 0}, "pelvis"},
      {kHead, kPelvis, {0, F(kNeckHeight), 0}, {0, 0, 0}, "head"},
      {kLeftThigh, kPelvis, {F(-kHipHalfSpacing), F(-kHipDrop), 0}, {0, 0, 0}, "left thigh"},
      {kLeftShin, kLeftThigh, {0, F(-kThighLength), 0}, {0, 0, 0}, "left shin"},
      {kRightThigh, kPelvis, {F(kHipHalfSpacing), F(-kHipDrop), 0}, {0, 0, 0}, "right thigh"},
      {kRightShin, kRightThigh, {0, F(-kThighLength), 0}, {0, 0, 0}, "right shin"},
      {kLeftFoot, kLeftShin, {0, F(-kShinLength), 0}, {0, 0, 0}, "left foot"},
      {kRightFoot, kRightShin, {0, F(-kShinLength), 0}, {0, 0, 0}, "right foot"},
      {kLeftUpperArm, kPelvis, {F(-kShoulderHalfSpacing), F(kShoulderHeight), 0},
       {0, 0, kArmSpread}, "left upper arm"},
      {kLeftForearm, kLeftUpperArm, {0, F(-kUpperArmLength), 0}, {kElbowBend, 0, 0}, "left forearm"},
      {kRightUpperArm, kPelvis, {F(kShoulderHalfSpacing), F(kShoulderHeight), 0},
       {0, 0, -kArmSpread}, "right upper arm"},
      {kRightForearm, kRightUpperArm, {0, F(-kUpperArmLength), 0}, {kElbowBend, 0, 0},
       "right forearm"},
  };
  IndexedList<SkeletonBone> bones(1, kBoneCount);
  for (const BoneSpec& spec : specs) {
    // Filled by bone number, so the order of the table's rows does not matter; the rule that
    // parents come before children rests on the Bone values.
    SkeletonBone& bone = bones[spec.number];
    bone.Offset = spec.offset;
    bone.BaseRot = spec.base_rot;
    bone.Parent = spec.parent;
    bone.Label = spec.label;
    // Ties mesh numbers to bone numbers, so the meshes must be stored in the same order.
    bone.MeshIndex = spec.number;
    bone.Transform = platform::IdentityMatrix();  // each mesh is modelled at its final size
  }
  return bones;
}

}  // namespace marionette::assets
