/*
 * Builds world matrices by appending one step after another, so the order of the calls is the
 * order in which vertices go through them. The bone, joint and skeleton matrices differ only in
 * what precedes PlaceInWorld, which keeps meshes and lines together.
 */
#include "render/character_transforms.h"

#include "core/checked.h"
#include "graphics/dx_root.h"
#include "maths/mmaths.h"

namespace marionette {

// The model's origin sits this high above the character's position.
constexpr double kLift = 30;

D3DMATRIX PlaceInWorld(const D3DMATRIX& m, const D3DVECTOR& position, float angle) {
  D3DMATRIX placed = MatScale(m, kWorldScale, kWorldScale, kWorldScale);
  // With 3.14 for pi, an angle of 3.14 comes out as 180 degrees.
  const float heading_degrees = core::ToFloat(double{angle} * 180 / 3.14);
  placed = MatRotate(placed, 0, heading_degrees, 0);
  // Moved after the scaling, so position and lift count in full world units.
  return MatTranslate(placed, position.x, core::ToFloat(position.y + kLift), position.z);
}

D3DMATRIX BoneWorldMatrix(const SkeletonBone& bone, const PoseEntry& pose,
                          const D3DVECTOR& position, float angle) {
  D3DMATRIX m;
  DxRoot().IdentityMatrix(m);
  m = MatScale(m, bone.Transform._11, bone.Transform._22, bone.Transform._33);
  // The pivot is applied before the rotation, so the mesh turns about its joint and not its own
  // origin.
  m = MatTranslate(m, bone.Pivot.x, bone.Pivot.y, bone.Pivot.z);
  m = MatRotate(m, pose.Rot.x, pose.Rot.y, pose.Rot.z);
  m = MatTranslate(m, pose.Pos.x, pose.Pos.y, pose.Pos.z);
  return PlaceInWorld(m, position, angle);
}

D3DMATRIX JointWorldMatrix(const PoseEntry& pose, const D3DVECTOR& position, float angle) {
  D3DMATRIX m;
  DxRoot().IdentityMatrix(m);
  m = MatRotate(m, pose.Rot.x, pose.Rot.y, pose.Rot.z);
  m = MatTranslate(m, pose.Pos.x, pose.Pos.y, pose.Pos.z);
  return PlaceInWorld(m, position, angle);
}

D3DMATRIX SkeletonWorldMatrix(const D3DVECTOR& position, float angle) {
  D3DMATRIX m;
  DxRoot().IdentityMatrix(m);
  return PlaceInWorld(m, position, angle);
}

}  // namespace marionette
