// The viewer's camera: where the eye stands, what the projection shows and how
// the mouse's moves turn into orbit, zoom, pan and framing.
#include "view/orbit_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/dx_root.h"

namespace marionette::tool {
namespace {

// Checks the orbit camera by projecting known world points to pixels and comparing them with
// positions worked out by hand. Shown joins the camera's view matrix with the projection for a
// window size, and the tests of panning, framing and the starting view measure the pixels it
// returns. One group of tests repeats over four cameras; the others set up their own values for
// limits, zoom, square pixels and the box around a figure.
constexpr int kWidth = 1280, kHeight = 720;

struct ScreenPoint {
  float x = 0, y = 0;
};

ScreenPoint Shown(const OrbitCamera& camera, const D3DVECTOR& point, int width = kWidth,
                  int height = kHeight) {
  D3DMATRIX view_projection;
  // Points are transformed as row vectors, so the view matrix comes first in the product.
  DxRoot().MatrixMultiply(view_projection, ViewMatrixOf(camera), ProjectionFor(width, height));
  ScreenPoint shown;
  EXPECT_TRUE(ProjectToScreen(view_projection, point, width, height, shown.x, shown.y));
  return shown;
}

double Distance(const D3DVECTOR& a, const D3DVECTOR& b) {
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The target lies off the origin on each axis, so a camera that circled the origin instead would
// fail.
OrbitCamera Camera(double yaw, double pitch, double distance) {
  return OrbitCamera{{3, 40, -2}, yaw, pitch, distance};
}

class Cameras : public testing::TestWithParam<OrbitCamera> {};

TEST_P(Cameras, TheEyeStandsAtItsDistanceAndTheTargetIsInTheMiddle) {
  const OrbitCamera camera = GetParam();
  EXPECT_NEAR(Distance(EyeOf(camera), camera.target), camera.distance, 1e-3 * camera.distance);
  const ScreenPoint middle = Shown(camera, camera.target);
  EXPECT_NEAR(middle.x, kWidth / 2.0, 0.01);
  EXPECT_NEAR(middle.y, kHeight / 2.0, 0.01);
}

// The pointer drags the scene: the old target follows it, pixel for pixel.
TEST_P(Cameras, PanningKeepsThePointUnderThePointer) {
  OrbitCamera camera = GetParam();
  const D3DVECTOR old_target = camera.target;
  Pan(camera, 37, -21, kHeight);
  const ScreenPoint moved = Shown(camera, old_target);
  // Screen y grows downward: the point goes from (640, 360) to (677, 339).
  EXPECT_NEAR(moved.x, kWidth / 2.0 + 37, 0.05);
  EXPECT_NEAR(moved.y, kHeight / 2.0 - 21, 0.05);
}

// A sphere framed from any side fits the view, and touches its narrower sides.
TEST_P(Cameras, FramingFitsTheWholeSphere) {
  for (const auto& [width, height] : {std::pair{kWidth, kHeight}, std::pair{480, 900}}) {
    OrbitCamera camera = GetParam();
    const Bounds bounds{{10, 30, 5}, 35};
    // The cast matters: 480 / 900 in integers would be 0.
    Frame(camera, bounds, double(width) / height);
    EXPECT_NEAR(Distance(EyeOf(camera), bounds.centre), camera.distance, 1e-3 * camera.distance);
    // The sphere's outline seen from the eye: the widest point up and sideways.
    const double d = camera.distance, r = bounds.radius;
    // Lines from the eye touch the sphere on a circle smaller than its equator and nearer the eye.
    // With r = 35 and d = 70 that circle has radius 30.3 and lies 17.5 from the centre. The eye
    // must be outside the sphere for the root to be real.
    const double reach = r * std::sqrt(d * d - r * r) / d, toward = r * r / d;
    const D3DVECTOR eye = EyeOf(camera);
    const D3DVECTOR in{float((eye.x - bounds.centre.x) / d), float((eye.y - bounds.centre.y) / d),
                       float((eye.z - bounds.centre.z) / d)};
    const D3DVECTOR up{float(-std::sin(camera.pitch) * std::sin(camera.yaw)), float(std::cos(camera.pitch)),
                       float(-std::sin(camera.pitch) * std::cos(camera.yaw))};
    const D3DVECTOR right{float(-std::cos(camera.yaw)), 0, float(std::sin(camera.yaw))};
    const auto rim = [&](const D3DVECTOR& along) {
      return D3DVECTOR{float(bounds.centre.x + in.x * toward + along.x * reach),
                       float(bounds.centre.y + in.y * toward + along.y * reach),
                       float(bounds.centre.z + in.z * toward + along.z * reach)};
    };
    const ScreenPoint top = Shown(camera, rim(up), width, height);
    const ScreenPoint side = Shown(camera, rim(right), width, height);
    EXPECT_GE(top.y, -0.5);
    EXPECT_LE(side.x, width + 0.5);
    // The smaller of the top and right margins must be about 0: the top in the 1280x720 window,
    // the side in the 480x900 one.
    EXPECT_NEAR(std::min(double(top.y), width - double(side.x)), 0, 1.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Views, Cameras,
                         testing::Values(Camera(0, 0, 100), Camera(0.7, 0.3, 60),
                                         Camera(-2.5, -0.9, 250), Camera(3.1, 1.5, 12)));

TEST(OrbitCamera, OrbitWrapsTheTurnAndStopsTheTiltShortOfStraightUp) {
  OrbitCamera camera = Camera(3, 1.4, 50);
  Orbit(camera, 1, 1);
  // 3 + 1 = 4 passes pi, so a full turn comes off, leaving about -2.283.
  EXPECT_NEAR(camera.yaw, 4 - 2 * 3.141592653589793, 1e-12);
  // 1.4 + 1 = 2.4 is held between 1.5 and a quarter turn, about 1.5708.
  EXPECT_LT(camera.pitch, 1.5708);
  EXPECT_GT(camera.pitch, 1.5);
  Orbit(camera, 0, -10);
  EXPECT_GT(camera.pitch, -1.5708);
  EXPECT_NO_THROW(ViewMatrixOf(camera));  // never looks straight down
}

TEST(OrbitCamera, ZoomNotchesUndoEachOtherWithinTheirLimits) {
  OrbitCamera camera = Camera(0, 0, 100);
  Zoom(camera, 3);
  // Three notches of 0.9 each: 100 x 0.9 x 0.9 x 0.9 = 72.9. They undo each other only while no
  // limit has been hit.
  EXPECT_NEAR(camera.distance, 72.9, 1e-9);
  Zoom(camera, -3);
  EXPECT_NEAR(camera.distance, 100, 1e-9);
  Zoom(camera, 1000);
  EXPECT_GE(camera.distance, 1.0);
  Zoom(camera, -1000);
  EXPECT_LE(camera.distance, 4000.0);
}

// Square pixels at any aspect: equal lengths across and up look equal.
TEST(OrbitCamera, TheProjectionKeepsPixelsSquare) {
  for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{300, 800}}) {
    const OrbitCamera camera = Camera(0.4, 0.2, 80);
    const ScreenPoint middle = Shown(camera, camera.target, width, height);
    // One unit across and one unit up from the target, both at right angles to the line of sight,
    // so they lie at the same depth and perspective scales them alike.
    const D3DVECTOR right{float(camera.target.x - std::cos(0.4)), camera.target.y,
                          float(camera.target.z + std::sin(0.4))};
    const D3DVECTOR up{float(camera.target.x - std::sin(0.2) * std::sin(0.4)),
                       float(camera.target.y + std::cos(0.2)),
                       float(camera.target.z - std::sin(0.2) * std::cos(0.4))};
    const ScreenPoint across = Shown(camera, right, width, height), above = Shown(camera, up, width, height);
    EXPECT_NEAR(across.x - middle.x, middle.y - above.y, 1e-3);
    EXPECT_NEAR(across.y, middle.y, 1e-3);
  }
}

// Seen level from the start, a figure standing at the target fills two thirds
// of the view's height; in a narrow view its width fills two thirds across.
TEST(OrbitCamera, TheStartingViewShowsTheFigureTwoThirdsHigh) {
  const Bounds tall{{0, 30, 0}, 32, 60, 20};
  OrbitCamera camera = StartingCamera(tall, 16.0 / 9);
  // Levelled, since a tilted view would foreshorten the upright figure.
  camera.pitch = 0;
  const ScreenPoint top = Shown(camera, {0, 60, 0}), bottom = Shown(camera, {0, 0, 0});
  EXPECT_NEAR(bottom.y - top.y, kHeight * 2.0 / 3, 0.5);
  // At aspect 0.25, filling two thirds of the height would make the figure 160 of 180 pixels wide,
  // so the width decides: 120 pixels across, which leaves it 360 high.
  camera = StartingCamera(tall, 0.25);
  camera.pitch = 0;
  const ScreenPoint left = Shown(camera, {10, 30, 0}, 180, kHeight), right = Shown(camera, {-10, 30, 0}, 180, kHeight);
  EXPECT_NEAR(std::abs(right.x - left.x), 180 * 2.0 / 3, 0.5);
}

TEST(OrbitCamera, TheFigureBoxHoldsEveryPlacedVertex) {
  D3DMATRIX moved;
  DxRoot().IdentityMatrix(moved);
  moved._41 = 10, moved._42 = 1, moved._43 = -2;
  D3DLVERTEX vertices[3];
  vertices[0].x = -1, vertices[0].y = 0, vertices[0].z = 0;
  vertices[1].x = 3, vertices[1].y = 8, vertices[1].z = 1;
  vertices[2].x = 0, vertices[2].y = 2, vertices[2].z = -5;
  FigureBox box;
  EXPECT_EQ(box.Result().radius, 0);
  box.Add(moved, vertices, 3);
  // Once moved, the vertices span 9 to 13 in x, 1 to 9 in y and -7 to -1 in z. The height is 8,
  // the width is the larger of 4 and 6, and the radius is half the box's diagonal, the root of 29.
  const Bounds bounds = box.Result();
  EXPECT_FLOAT_EQ(bounds.centre.x, 11);
  EXPECT_FLOAT_EQ(bounds.centre.y, 5);
  EXPECT_FLOAT_EQ(bounds.centre.z, -4);
  EXPECT_DOUBLE_EQ(bounds.height, 8);
  EXPECT_DOUBLE_EQ(bounds.width, 6);
  EXPECT_NEAR(bounds.radius, std::sqrt(4.0 + 16 + 9), 1e-6);
}

}  // namespace
}  // namespace marionette::tool
