// Coverage: every pixel centre inside a mesh is drawn exactly once.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "canvas.h"

namespace platform::raster::testing {
namespace {

// Adds 1 to the red channel of every pixel drawn, so a pixel drawn twice shows 2.
DrawState Counting(const Canvas& canvas) {
  DrawState s = canvas.ScreenState();
  s.pixels.blend = true;
  return s;
}
constexpr std::uint32_t kOneRed = 0xFF080000;  // 8/255 of red: one step of the 5-bit channel
constexpr std::uint16_t kDrawnOnce = 1 << 11;

TEST(FillRule, ScreenCoveringPairTouchesEveryPixelOnce) {
  Canvas canvas(640, 480);
  canvas.Draw(Counting(canvas), Primitive::TriangleStrip,
              {Screen(0, 0, kOneRed), Screen(640, 0, kOneRed), Screen(0, 480, kOneRed),
               Screen(640, 480, kOneRed)});
  EXPECT_EQ(canvas.Count(kDrawnOnce), 640 * 480);
}

// A grid of jittered points over [8, 56) x [8, 56), cut into triangles in
// random diagonal directions and random vertex orders: the pixels whose
// centres lie in the rectangle are drawn once, all others never.
TEST(FillRule, TrianglesSharingEdgesLeaveNoGapAndNoOverlap) {
  constexpr int kCells = 6;
  std::mt19937 random(7);
  std::uniform_real_distribution<float> jitter(-2.7f, 2.7f);
  float px[kCells + 1][kCells + 1], py[kCells + 1][kCells + 1];
  for (int j = 0; j <= kCells; ++j) {
    for (int i = 0; i <= kCells; ++i) {
      const bool edge_x = i == 0 || i == kCells, edge_y = j == 0 || j == kCells;
      px[j][i] = 8 + 8.0f * i + (edge_x ? 0 : jitter(random));
      py[j][i] = 8 + 8.0f * j + (edge_y ? 0 : jitter(random));
    }
  }
  // Some interior points exactly on pixel centres and on half pixels: ties.
  px[2][2] = 24; py[2][2] = 24; px[3][3] = 32.5f; py[3][3] = 31;
  std::vector<Record> triangles;
  const auto corner = [&](int i, int j) { return Screen(px[j][i], py[j][i], kOneRed); };
  for (int j = 0; j < kCells; ++j) {
    for (int i = 0; i < kCells; ++i) {
      Record a = corner(i, j), b = corner(i + 1, j), c = corner(i, j + 1), d = corner(i + 1, j + 1);
      const bool flip = random() % 2 != 0;
      const Record tri1[3] = {a, b, flip ? d : c}, tri2[3] = {flip ? a : b, d, c};
      for (const Record* t : {tri1, tri2}) {
        const int rotate = int(random() % 3);
        for (int k = 0; k < 3; ++k) triangles.push_back(t[(k + rotate) % 3]);
      }
    }
  }
  Canvas canvas(64, 64);
  canvas.Draw(Counting(canvas), Primitive::TriangleList, triangles);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const bool inside = x >= 8 && x < 56 && y >= 8 && y < 56;
      ASSERT_EQ(canvas.At(x, y), inside ? kDrawnOnce : 0) << "pixel " << x << ", " << y;
    }
  }
}

// Pixel centres exactly on an edge: on a top or left edge they are drawn, on
// a bottom or right edge not.
TEST(FillRule, TopLeftEdgesOwnTheirPixels) {
  Canvas canvas(16, 16);
  canvas.Draw(Counting(canvas), Primitive::TriangleStrip,
              {Screen(2, 3, kOneRed), Screen(6, 3, kOneRed), Screen(2, 5, kOneRed),
               Screen(6, 5, kOneRed)});
  EXPECT_EQ(canvas.Count(kDrawnOnce), 4 * 2);
  for (int y = 3; y < 5; ++y) {
    for (int x = 2; x < 6; ++x) EXPECT_EQ(canvas.At(x, y), kDrawnOnce) << x << ", " << y;
  }
}

struct CullCase {
  Cull cull;
  bool keeps_clockwise, keeps_counter_clockwise;
};

class Culling : public ::testing::TestWithParam<CullCase> {};

TEST_P(Culling, KeepsTheWindingsItShould) {
  Canvas canvas(16, 16);
  DrawState state = canvas.ScreenState();
  state.cull = GetParam().cull;
  // Clockwise on the screen (y grows downwards): right, then down-left.
  canvas.Draw(state, Primitive::TriangleList, {Screen(1, 1), Screen(7, 1), Screen(1, 7)});
  EXPECT_EQ(canvas.At(2, 2) != 0, GetParam().keeps_clockwise);
  canvas.Draw(state, Primitive::TriangleList, {Screen(9, 9), Screen(9, 15), Screen(15, 9)});
  EXPECT_EQ(canvas.At(10, 10) != 0, GetParam().keeps_counter_clockwise);
}

INSTANTIATE_TEST_SUITE_P(CullModes, Culling,
                         ::testing::Values(CullCase{Cull::CounterClockwise, true, false},
                                           CullCase{Cull::Clockwise, false, true},
                                           CullCase{Cull::None, true, true}));

// A strip's every other triangle is listed in reverse: the default culling
// keeps all of a strip whose first triangle is clockwise.
TEST(FillRule, StripKeepsItsWindingUnderCulling) {
  Canvas canvas(32, 8);
  DrawState state = Counting(canvas);
  state.cull = Cull::CounterClockwise;
  std::vector<Record> strip;
  for (int i = 0; i <= 4; ++i) {
    strip.push_back(Screen(4.0f + 6 * i, 1, kOneRed));
    strip.push_back(Screen(4.0f + 6 * i, 7, kOneRed));
  }
  // Top, bottom, top, ...: the first triangle (t0, b0, t1) runs clockwise.
  std::swap(strip[0], strip[1]);
  for (std::size_t i = 2; i < strip.size(); i += 2) std::swap(strip[i], strip[i + 1]);
  canvas.Draw(state, Primitive::TriangleStrip, strip);
  EXPECT_EQ(canvas.Count(kDrawnOnce), 24 * 6);
}

TEST(FillRule, ViewportLimitsThePixels) {
  Canvas canvas(32, 32);
  DrawState state = Counting(canvas);
  state.viewport = {4, 6, 10, 12, 0, 1};
  canvas.Draw(state, Primitive::TriangleStrip,
              {Screen(-100, -100, kOneRed), Screen(100, -100, kOneRed), Screen(-100, 100, kOneRed),
               Screen(100, 100, kOneRed)});
  EXPECT_EQ(canvas.Count(kDrawnOnce), 10 * 12);
  EXPECT_EQ(canvas.At(4, 6), kDrawnOnce);
  EXPECT_EQ(canvas.At(13, 17), kDrawnOnce);
  EXPECT_EQ(canvas.At(14, 17), 0);
}

}  // namespace
}  // namespace platform::raster::testing
