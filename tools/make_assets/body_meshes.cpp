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
TubeShape Upright(std::vector<Ring> rings, int segments) {
  TubeShape shape;
  shape.along_axis = kY;
  shape.width_axis = kX;
  shape.depth_axis = kZ;
  shape.rings = std::move(rings);
  shape.segments = segments;
  return shape;
}

// The figure is about 100 pixels tall on screen, so a model unit is a third
// of a pixel: rings some 12 to 20 units apart and 8 segments round a limb
// leave the wireframe open while the flat-shaded solid still reads as round.
// The torso and head have 12 segments, so the front centre (nose, chin, fly)
// is a column of vertices.
constexpr int kTrunkSegments = 12;
constexpr int kLimbSegments = 8;

TubeShape TorsoShape() {
  TubeShape shape = Upright(
      {
          {kTorsoTop, 0, 0, 0},
          {96, 13, 10, 0},
          {87, 30, 13.5, 0},
          {70, 29.5, 17, 1.5},
          {48, 24, 16, 1},
          {27, 22.5, 14.5, 0},
          {6, 26, 16, 0},
          {-14, 24.5, 15, -0.3},
          {-22, 12, 7.5, 0},
          {kTorsoBottom, 0, 0, 0},
      },
      kTrunkSegments);
  shape.squareness = 2.4;
  return shape;
}

TubeShape HeadShape() {
  TubeShape shape = Upright(
      {
          {kHeadTop, 0, 0, 2},
          {51, 12, 13.5, 2.3},
          {41, 16.3, 18.3, 2.5},
          {kNoseY, 15.5, 17.5, 3.2},
          {17, 11.5, 13.5, 3.2},
          {8, 8.5, 8.5, 0},
          {-2, 9.5, 9, 0},
          {kHeadBottom, 0, 0, 0},
      },
      kTrunkSegments);
  shape.bumps = {
      {kNoseY, kPi / 2, 3.5, 0.16, 3.5},  // nose
      {kEarY, 0, 4.5, 0.18, 3},           // ears
      {kEarY, kPi, 4.5, 0.18, 3},
  };
  return shape;
}

TubeShape UpperArmShape() {
  return Upright({{kUpperArmTop, 0, 0, 0},
                  {4, 9, 9.5, 0},
                  {-18, 8.2, 8.6, 0},
                  {-40, 6.9, 6.9, 0},
                  {-57, 5.5, 5.5, 0},
                  {kUpperArmBottom, 0, 0, 0}},
                 kLimbSegments);
}

// The forearm ends in the hand, flat across (palm towards the thigh).
TubeShape ForearmShape() {
  return Upright({{kForearmTop, 0, 0, 0},
                  {0, 6, 6.5, 0.3},
                  {-22, 5.2, 5.7, 0},
                  {-42, 4, 4.5, 0},
                  {-54, 3.7, 7, 0},
                  {-64, 2.5, 5, 0},
                  {kForearmBottom, 0, 0, 0}},
                 kLimbSegments);
}

TubeShape ThighShape() {
  return Upright({{kThighTop, 0, 0, 0},
                  {5, 12, 12, 0},
                  {-14, 13, 13.5, 1},
                  {-38, 11, 11.5, 0.3},
                  {-60, 8.8, 9.3, 0},
                  {-72, 7.5, 8, 0},
                  {kThighBottom, 0, 0, 0}},
                 kLimbSegments);
}

TubeShape ShinShape() {
  return Upright({{kShinTop, 0, 0, 0},
                  {1, 8, 8.5, 0},
                  {-18, 8, 9, -1},
                  {-38, 6.5, 7, 0},
                  {-58, 5.3, 5.3, 0},
                  {-65, 4.5, 4.5, 0},
                  {kShinBottom, 0, 0, 0}},
                 kLimbSegments);
}

// The shoe runs from the heel to the toe along z; its cross-section is
// across x and up y, flattened into a sole at the soles' height.
TubeShape FootShape() {
  TubeShape shape;
  shape.along_axis = kZ;
  shape.width_axis = kX;
  shape.depth_axis = kY;
  shape.rings = {{kHeelBack, 0, 0, -6},  {-8.5, 6, 6, -6},      {-2, 7, 8.5, -4},
                 {8, 7.7, 6.5, -5.5},    {20, 8, 4.8, -7.3},    {28.5, 6, 3.3, -8.6},
                 {kToeFront, 0, 0, -9.5}};
  shape.segments = kLimbSegments;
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
