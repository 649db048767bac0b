// Depth testing and clipping at the near plane.
#include <gtest/gtest.h>

#include <limits>

#include "camera.h"
#include "canvas.h"

namespace platform::raster::testing {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00;
constexpr std::uint16_t kRed565 = 0xF800, kGreen565 = 0x07E0;

std::vector<Record> Square(float x0, float y0, float x1, float y1, float z, std::uint32_t colour) {
  return {Screen(x0, y0, colour, 0, 0, z), Screen(x1, y0, colour, 0, 0, z),
          Screen(x0, y1, colour, 0, 0, z), Screen(x1, y1, colour, 0, 0, z)};
}

struct DepthCase {
  float first_z, second_z;
  std::uint16_t expected;  // in the overlap
};

class NearerWins : public ::testing::TestWithParam<DepthCase> {};

TEST_P(NearerWins, InEitherOrder) {
  Canvas canvas(32, 32);
  DrawState state = canvas.ScreenState();
  state.pixels.depth = DepthMode::TestWrite;
  canvas.Draw(state, Primitive::TriangleStrip, Square(2, 2, 20, 20, GetParam().first_z, kRed));
  canvas.Draw(state, Primitive::TriangleStrip, Square(10, 10, 30, 30, GetParam().second_z, kGreen));
  EXPECT_EQ(canvas.At(15, 15), GetParam().expected);
  EXPECT_EQ(canvas.At(5, 5), kRed565);
  EXPECT_EQ(canvas.At(25, 25), kGreen565);
}

INSTANTIATE_TEST_SUITE_P(Orders, NearerWins,
                         ::testing::Values(DepthCase{0.3f, 0.6f, kRed565},
                                           DepthCase{0.6f, 0.3f, kGreen565},
                                           // Less-or-equal: the later of two equals wins.
                                           DepthCase{0.5f, 0.5f, kGreen565}));

TEST(Depth, TestWithoutWriteKeepsTheBuffer) {
  Canvas canvas(8, 8);
  DrawState state = canvas.ScreenState();
  state.pixels.depth = DepthMode::Test;
  canvas.Draw(state, Primitive::TriangleStrip, Square(0, 0, 8, 8, 0.25f, kRed));
  EXPECT_EQ(canvas.Count(kRed565), 64);
  EXPECT_EQ(canvas.depth[0], 0xFFFF);
}

// The ground square of a level camera reaches behind the eye: it is cut at
// the near plane and fills exactly the rows below its far edge's horizon.
TEST(NearPlane, GroundBehindTheEyeIsClippedCleanly) {
  Canvas canvas(640, 480);
  DrawState state;
  state.transform = LevelCamera(20, 1, 2000);
  state.viewport = {0, 0, 640, 480, 0, 1};
  state.pixels.depth = DepthMode::TestWrite;
  // As a strip, clockwise seen from above the ground.
  canvas.Draw(state, Primitive::TriangleStrip,
              {World(-500, 0, 500), World(500, 0, 500), World(-500, 0, -500), World(500, 0, -500)});
  // The far edge, 500 ahead and 20 below the eye, lies at row 240 + 240 x 20 / 500 = 249.6.
  for (int y = 0; y < 480; ++y) {
    int drawn = 0;
    for (int x = 0; x < 640; ++x) drawn += canvas.At(x, y) == 0xFFFF;
    ASSERT_EQ(drawn, y >= 250 ? 640 : 0) << "row " << y;
  }
  // Depth grows towards the horizon.
  EXPECT_LT(canvas.depth[479 * 640 + 320], canvas.depth[300 * 640 + 320]);
  EXPECT_LT(canvas.depth[300 * 640 + 320], canvas.depth[251 * 640 + 320]);
}

TEST(NearPlane, WholeTriangleBehindTheEyeDrawsNothing) {
  Canvas canvas(64, 64);
  DrawState state;
  state.transform = LevelCamera(0, 1, 100);
  state.viewport = {0, 0, 64, 64, 0, 1};
  canvas.Draw(state, Primitive::TriangleList,
              {World(-5, 5, -2), World(5, 5, -2), World(-5, -5, 0.5f)});
  EXPECT_EQ(canvas.Count(0), 64 * 64);
}

struct OutcodeCase {
  float x, y, z, w;
  unsigned expected;  // bit p: outside plane p (near, far, left, right, bottom, top, w floor)
};

TEST(Outcode, MarksThePlanesAPositionLiesOutsideOf) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const OutcodeCase cases[] = {
      {0, 0, 0.5f, 1, 0},
      {8, 8, 0, 1, 0},  // on the planes is inside
      {-8, -8, 1, 1, 0},
      {0, 0, 1e-5f, 1e-5f, 0},
      {0, 0, -0.1f, 1, 1u << 0},
      {0, 0, 1.1f, 1, 1u << 1},
      {-8.01f, 0, 0.5f, 1, 1u << 2},
      {8.01f, 0, 0.5f, 1, 1u << 3},
      {0, -8.01f, 0.5f, 1, 1u << 4},
      {0, 8.01f, 0.5f, 1, 1u << 5},
      {0, 0, 0, 0, 1u << 6},
      {0, 0, 0, -1, 0x7Eu},  // behind the eye
      {nan, 0, 0.5f, 1, 3u << 2},
      {0, nan, 0.5f, 1, 3u << 4},
      {0, 0, nan, 1, 3u << 0},
      {0, 0, 0.5f, nan, 0x7Eu},
  };
  for (const OutcodeCase& c : cases) {
    EXPECT_EQ(Outcode(_mm_setr_ps(c.x, c.y, c.z, c.w)), c.expected)
        << c.x << " " << c.y << " " << c.z << " " << c.w;
  }
}

// A triangle with a coordinate that is infinite or not a number is dropped;
// the triangle beside it is drawn.
TEST(NotFinite, TriangleIsDroppedAlone) {
  const float values[] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  for (const float bad : values) {
    for (int field = 0; field < 4; ++field) {
      Canvas canvas(16, 8);
      std::vector<Record> records = {Screen(0, 0), Screen(8, 0), Screen(0, 8),
                                     Screen(8, 0), Screen(16, 0), Screen(8, 8)};
      float* const targets[] = {&records[0].x, &records[1].y, &records[2].u, &records[0].v};
      *targets[field] = bad;
      canvas.Draw(canvas.ScreenState(), Primitive::TriangleList, records);
      EXPECT_EQ(canvas.At(2, 2), 0) << "field " << field;
      EXPECT_EQ(canvas.At(10, 2), 0xFFFF) << "field " << field;
    }
  }
}

}  // namespace
}  // namespace platform::raster::testing
