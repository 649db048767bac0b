// Lines, wireframe edges and additive blending.
#include <gtest/gtest.h>

#include "canvas.h"
#include "platform/raster/texture_quads.h"

namespace platform::raster::testing {
namespace {

struct LineCase {
  float x0, y0, x1, y1;
  int pixels;
};

class Lines : public ::testing::TestWithParam<LineCase> {};

TEST_P(Lines, EndOnTheirEndpoints) {
  const LineCase c = GetParam();
  Canvas canvas(32, 32);
  canvas.Draw(canvas.ScreenState(), Primitive::LineList, {Screen(c.x0, c.y0), Screen(c.x1, c.y1)});
  EXPECT_EQ(canvas.At(int(c.x0), int(c.y0)), 0xFFFF);
  EXPECT_EQ(canvas.At(int(c.x1), int(c.y1)), 0xFFFF);
  EXPECT_EQ(canvas.Count(0xFFFF), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Directions, Lines,
                         ::testing::Values(LineCase{10, 10, 20, 15, 11},  // x-major
                                           LineCase{20, 15, 10, 10, 11},  // reversed
                                           LineCase{5, 2, 8, 30, 29},     // y-major
                                           LineCase{3, 3, 3, 3, 1},       // a point
                                           LineCase{0, 31, 31, 0, 32}));  // corner to corner

TEST(Lines, ClippedByTheViewport) {
  Canvas canvas(16, 16);
  canvas.Draw(canvas.ScreenState(), Primitive::LineList, {Screen(-40, 8), Screen(40, 8)});
  EXPECT_EQ(canvas.Count(0xFFFF), 16);
}

// The lines of one draw are drawn together but end as if drawn one by one,
// each in its own colour: where they cross, the depth test sees the earlier one.
TEST(Lines, OfOneDrawCrossAsDrawnInOrder) {
  constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00;
  for (const float green_z : {0.5f, 0.7f}) {
    Canvas canvas(16, 16);
    DrawState state = canvas.ScreenState();
    state.pixels.depth = DepthMode::TestWrite;
    canvas.Draw(state, Primitive::LineList,
                {Screen(2, 8, kRed, 0, 0, 0.5f), Screen(14, 8, kRed, 0, 0, 0.5f),
                 Screen(8, 2, kGreen, 0, 0, green_z), Screen(8, 14, kGreen, 0, 0, green_z)});
    EXPECT_EQ(canvas.At(3, 8), 0xF800);
    EXPECT_EQ(canvas.At(8, 3), 0x07E0);
    // Less-or-equal: the green line wins at the same depth, not behind.
    EXPECT_EQ(canvas.At(8, 8), green_z == 0.5f ? 0x07E0 : 0xF800) << green_z;
  }
}

TEST(Wireframe, DrawsTheEdgesOnly) {
  Canvas canvas(32, 32);
  DrawState state = canvas.ScreenState();
  state.fill = Fill::Wireframe;
  canvas.Draw(state, Primitive::TriangleList, {Screen(2, 2), Screen(20, 2), Screen(2, 20)});
  for (auto [x, y] : {std::pair{2, 2}, {20, 2}, {2, 20}, {11, 2}, {2, 11}, {11, 11}}) {
    EXPECT_EQ(canvas.At(x, y), 0xFFFF) << x << ", " << y;
  }
  EXPECT_EQ(canvas.At(6, 6), 0);    // inside
  EXPECT_EQ(canvas.At(21, 2), 0);   // past an end
}

TEST(Wireframe, ClipPlanesAddNoEdges) {
  Canvas canvas(32, 32);
  DrawState state = canvas.ScreenState();
  state.fill = Fill::Wireframe;
  // Partly beyond the far plane (z > 1): the cut along it is not drawn.
  canvas.Draw(state, Primitive::TriangleList,
              {Screen(2, 2, 0xFFFFFFFF, 0, 0, 0.5f), Screen(30, 2, 0xFFFFFFFF, 0, 0, 0.5f),
               Screen(2, 30, 0xFFFFFFFF, 0, 0, 1.5f)});
  EXPECT_EQ(canvas.At(16, 2), 0xFFFF);
  EXPECT_EQ(canvas.At(2, 10), 0xFFFF);
  EXPECT_EQ(canvas.At(2, 20), 0);  // beyond the far plane
  // The cut runs along row 16 from (2, 16) to (16, 16): only the two edges
  // that end there touch it.
  int drawn_in_row_16 = 0;
  for (int x = 0; x < 32; ++x) drawn_in_row_16 += canvas.At(x, 16) != 0;
  EXPECT_EQ(drawn_in_row_16, 2);
}

TEST(Blend, AddsAndSaturates) {
  Canvas canvas(8, 8);
  DrawState state = canvas.ScreenState();
  state.pixels.blend = true;
  state.pixels.blend_source_alpha = true;
  const std::vector<Record> bright = {Screen(0, 0, 0xFFC08040), Screen(8, 0, 0xFFC08040),
                                      Screen(0, 8, 0xFFC08040)};
  canvas.Draw(state, Primitive::TriangleList, bright);
  EXPECT_EQ(canvas.At(1, 1), std::uint16_t(0xC0 >> 3 << 11 | 0x80 >> 2 << 5 | 0x40 >> 3));
  canvas.Draw(state, Primitive::TriangleList, bright);
  // Red saturates at 31 instead of wrapping; green and blue double.
  EXPECT_EQ(canvas.At(1, 1), std::uint16_t(31 << 11 | 63 << 5 | 0x80 >> 3));
}

TEST(Blend, SourceAlphaWeightsTheColour) {
  Canvas canvas(8, 8);
  DrawState state = canvas.ScreenState();
  state.pixels.blend = true;
  state.pixels.blend_source_alpha = true;
  canvas.Draw(state, Primitive::TriangleList,
              {Screen(0, 0, 0x7FFFFFFF), Screen(8, 0, 0x7FFFFFFF), Screen(0, 8, 0x7FFFFFFF)});
  EXPECT_EQ(canvas.At(1, 1), std::uint16_t(15 << 11 | 31 << 5 | 15));  // 255 x 128 / 256 = 127
}

// Adding black changes no pixel, but the drawn pixels still take its depth.
TEST(Blend, AddingBlackKeepsThePixelsAndWritesDepth) {
  const std::vector<std::uint16_t> black(16 * 16, 0);
  TextureQuads quads(16, 16, TexelFormat::Rgb565);
  quads.Build(black.data(), 16);
  Canvas canvas(8, 8);
  for (std::size_t i = 0; i < canvas.colour.size(); ++i) canvas.colour[i] = std::uint16_t(i * 2654435761u >> 16);
  const std::vector<std::uint16_t> before = canvas.colour;
  DrawState state = canvas.ScreenState();
  state.pixels.texture = &quads.View();
  state.pixels.depth = DepthMode::TestWrite;
  state.pixels.blend = true;
  state.magnify_linear = state.minify_linear = true;
  canvas.Draw(state, Primitive::TriangleStrip,
              {Screen(0, 0, 0xFFFFFFFF, 0, 0), Screen(8, 0, 0xFFFFFFFF, 1, 0), Screen(0, 8, 0xFFFFFFFF, 0, 1),
               Screen(8, 8, 0xFFFFFFFF, 1, 1)});
  EXPECT_EQ(canvas.colour, before);
  for (std::uint16_t z : canvas.depth) EXPECT_EQ(z, 32767);  // 0.5 of 65535
}

}  // namespace
}  // namespace platform::raster::testing
