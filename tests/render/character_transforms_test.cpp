// The world matrix of a bone's mesh: the order of its transforms and the
// program's constants.
#include "render/character_transforms.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model_fixtures.h"

namespace marionette {
namespace {

D3DVECTOR Transform(const D3DVECTOR& p, const D3DMATRIX& m) {
  return {p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41,
          p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
          p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43};
}

struct PlacementCase {
  const char* name;
  D3DVECTOR pivot, rot, pos, vertex;
  float angle;
  D3DVECTOR expected;
};

class BoneWorld : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(BoneWorld, PlacesTheMeshVertex) {
  const PlacementCase& c = GetParam();
  SkeletonBone bone = fixtures::MakeBone(0, {});
  bone.Pivot = c.pivot;
  PoseEntry pose;
  pose.Rot = c.rot;
  pose.Pos = c.pos;
  const D3DVECTOR world = Transform(c.vertex, BoneWorldMatrix(bone, pose, {0, 0, 0}, c.angle));
  EXPECT_NEAR(world.x, c.expected.x, 1e-4);
  EXPECT_NEAR(world.y, c.expected.y, 1e-4);
  EXPECT_NEAR(world.z, c.expected.z, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoneWorld,
    ::testing::Values(
        // Shrunk to a fifth and lifted by 30.
        PlacementCase{"neutral", {}, {}, {}, {10, 0, 0}, 0, {2, 30, 0}},
        // The pivot moves the mesh before the pose turns it.
        PlacementCase{"pivot_before_rotation", {0, 10, 0}, {0, 0, 90}, {}, {0, 0, 0}, 0, {2, 30, 0}},
        // The joint moves it after.
        PlacementCase{"joint_after_rotation", {}, {0, 0, 90}, {0, 5, 0}, {0, 10, 0}, 0, {2, 31, 0}},
        // 1.57 radians at 180 / 3.14 degrees each: a quarter turn about y, +x to +z.
        PlacementCase{"heading", {}, {}, {}, {10, 0, 0}, 1.57f, {0, 30, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoneWorldMatrix, ScalesByTheBonesOwnDiagonalFirst) {
  SkeletonBone bone = fixtures::MakeBone(0, {});
  bone.Transform._11 = 2;
  bone.Transform._22 = 3;
  bone.Pivot = {1, 0, 0};
  const D3DVECTOR world = Transform({1, 1, 0}, BoneWorldMatrix(bone, PoseEntry{}, {5, 0, -5}, 0));
  EXPECT_NEAR(world.x, 5 + (2 + 1) * 0.2, 1e-5);
  EXPECT_NEAR(world.y, 30 + 3 * 0.2, 1e-5);
  EXPECT_NEAR(world.z, -5, 1e-5);
}

TEST(SkeletonWorldMatrix, IsThePlacementAlone) {
  const D3DVECTOR world = Transform({0, -150, 0}, SkeletonWorldMatrix({3, 0, 4}, 0));
  EXPECT_NEAR(world.x, 3, 1e-5);
  EXPECT_NEAR(world.y, 0, 1e-4);  // the soles at model y = -150 touch the ground
  EXPECT_NEAR(world.z, 4, 1e-5);
}

}  // namespace
}  // namespace marionette
