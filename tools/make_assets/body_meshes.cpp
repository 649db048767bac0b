#include "body_meshes.h"

#include <numbers>

#include "figure_dimensions.h"
#include "mesh_layout.h"
#include "skeleton.h"
#include "tube.h"

namespace marionette::assets {
namespace {

constexpr double kPi = std::numbers::pi;
const Point3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// Upright parts: rings along y from top to bottom, width along x, depth
// along z (the front).
TubeShape Upright(std::vector<Ring> rings, int segments, int ring_steps) {
  TubeShape shape;
  shape.along_axis = kY;
  shape.width_axis = kX;
  shape.depth_axis = kZ;
  shape.rings = std::move(rings);
  shape.segments = segments;
  shape.ring_steps = ring_steps;
  return shape;
}

TubeShape TorsoShape() {
  TubeShape shape = Upright(
      {
          {kTorsoTop, 0, 0, 0},
          {99, 9, 8, 0},
          {95, 14, 10, 0},
          {90, 27, 12.5, 0},
          {84, 32, 14.5, 0},
          {74, 30, 17, 1},
          {60, 27, 17.5, 2},
          {44, 23.5, 15.5, 1},
          {30, 22, 14.5, 0},
          {14, 24, 15, 0},
          {0, 27, 16.5, -0.5},
          {-10, 26.5, 16, -0.5},
          {-18, 21, 13, 0},
          {-23, 11, 7, 0},
          {kTorsoBottom, 0, 0, 0},
      },
      28, 1);
  shape.squareness = 2.4;
  return shape;
}

TubeShape HeadShape() {
  TubeShape shape = Upright(
      {
          {kHeadTop, 0, 0, 2},
          {54, 6, 7, 2},
          {51, 11.5, 13, 2.5},
          {46, 15, 17, 2.5},
          {39, 16.5, 18.5, 2.5},
          {31, 16, 18, 3},
          {24, 14.5, 16.5, 3.5},
          {18, 12, 14, 3.5},
          {14, 9, 10.5, 2.5},
          {11, 8.5, 8.5, 0.5},
          {4, 8.5, 8.5, -0.5},
          {-2, 9.5, 9, 0},
          {kHeadBottom, 0, 0, 0},
      },
      28, 2);
  shape.bumps = {
      {kNoseY, kPi / 2, 3.5, 0.16, 3.5},  // nose
      {kEarY, 0, 4.5, 0.18, 3},           // ears
      {kEarY, kPi, 4.5, 0.18, 3},
  };
  return shape;
}

TubeShape UpperArmShape() {
  return Upright({{kUpperArmTop, 0, 0, 0},
                  {8.5, 6, 6, 0},
                  {5, 9, 9.5, 0},
                  {0, 9.5, 10, 0},
                  {-12, 8.5, 9, 0},
                  {-30, 7.5, 7.5, 0},
                  {-48, 6.5, 6.5, 0},
                  {-55, 6, 6, 0},
                  {-60, 4, 4, 0},
                  {kUpperArmBottom, 0, 0, 0}},
                 16, 2);
}

// The forearm ends in the hand, flat across (palm towards the thigh).
TubeShape ForearmShape() {
  return Upright({{kForearmTop, 0, 0, 0},
                  {5, 4.5, 4.5, 0},
                  {2, 6, 6.5, 0},
                  {-8, 6, 6.5, 0.5},
                  {-25, 5, 5.5, 0},
                  {-42, 4, 4.5, 0},
                  {-46, 3.6, 5.5, 0},
                  {-52, 3.8, 7, 0},
                  {-58, 3.4, 6.5, 0},
                  {-63, 2.5, 5, 0},
                  {-66, 1.5, 3, 0},
                  {kForearmBottom, 0, 0, 0}},
                 16, 2);
}

TubeShape ThighShape() {
  return Upright({{kThighTop, 0, 0, 0},
                  {11, 7, 7, 0},
                  {7, 11.5, 11.5, 0},
                  {0, 13.5, 13.5, 0},
                  {-10, 13, 13.5, 1},
                  {-30, 11.5, 12, 0.5},
                  {-50, 9.5, 10, 0},
                  {-62, 8.5, 9, 0},
                  {-68, 8.5, 9, 0},
                  {-74, 6.5, 7, 0},
                  {kThighBottom, 0, 0, 0}},
                 16, 2);
}

TubeShape ShinShape() {
  return Upright({{kShinTop, 0, 0, 0},
                  {7, 5.5, 5.5, 0},
                  {3, 8, 8.5, 0},
                  {-4, 8.5, 9, 0},
                  {-18, 8, 9, -1},
                  {-35, 6.5, 7, 0},
                  {-52, 5.5, 5.5, 0},
                  {-62, 5.5, 5.5, 0},
                  {-66, 4, 4, 0},
                  {kShinBottom, 0, 0, 0}},
                 16, 2);
}

// The shoe runs from the heel to the toe along z; its cross-section is
// across x and up y, flattened into a sole at the soles' height.
TubeShape FootShape() {
  TubeShape shape;
  shape.along_axis = kZ;
  shape.width_axis = kX;
  shape.depth_axis = kY;
  shape.rings = {{kHeelBack, 0, 0, -6},     {-10, 4.5, 4.5, -6.5}, {-7, 6.5, 6.5, -5.5},
                 {-2, 7, 8.5, -4},          {6, 7.5, 7, -5},       {14, 8, 5.5, -6.5},
                 {22, 8, 4.5, -7.5},        {28, 6.5, 3.5, -8.5},  {31, 3.5, 2.5, -9},
                 {kToeFront, 0, 0, -9.5}};
  shape.segments = 16;
  shape.ring_steps = 2;
  shape.squareness = 2.6;
  shape.floor = -kAnkleHeight;
  return shape;
}

// A part textured from a region of the skin picture, its seam at the back.
MeshRecord LimbMesh(const TubeShape& shape, LimbStrip strip) {
  return PlainMesh(BuildTube(shape, -kPi / 2, 3 * kPi / 2,
                             {LimbU0(strip), LimbU1(strip), kLimbV0, kLimbV1}));
}

// Front half from the figure's right side (+x, the left of the picture as
// seen from the front) round to its left side; back half on round.
MeshRecord TwoPictureMesh(const TubeShape& shape, double v0, double v1) {
  return SplitMesh(BuildTube(shape, 0, kPi, {0, 1, v0, v1}),
                   BuildTube(shape, kPi, 2 * kPi, {0, 1, v0, v1}));
}

}  // namespace

IndexedList<MeshRecord> MakeBodyMeshes() {
  const MeshRecord upper_arm = LimbMesh(UpperArmShape(), LimbStrip::kUpperArm);
  const MeshRecord forearm = LimbMesh(ForearmShape(), LimbStrip::kForearm);
  const MeshRecord thigh = LimbMesh(ThighShape(), LimbStrip::kThigh);
  const MeshRecord shin = LimbMesh(ShinShape(), LimbStrip::kShin);
  // The shoe's texture wraps once round from the middle of the sole.
  const MeshRecord foot = PlainMesh(BuildTube(FootShape(), -kPi / 2, 3 * kPi / 2, {0, 1, 0, 1}));

  IndexedList<MeshRecord> meshes(1, kBoneCount);
  meshes[kPelvis] = TwoPictureMesh(TorsoShape(), kTorsoV0, kTorsoV1);
  meshes[kHead] = TwoPictureMesh(HeadShape(), 0, 1);
  meshes[kLeftThigh] = meshes[kRightThigh] = thigh;
  meshes[kLeftShin] = meshes[kRightShin] = shin;
  meshes[kLeftFoot] = meshes[kRightFoot] = foot;
  meshes[kLeftUpperArm] = meshes[kRightUpperArm] = upper_arm;
  meshes[kLeftForearm] = meshes[kRightForearm] = forearm;
  return meshes;
}

}  // namespace marionette::assets
