// Texture sampling: perspective-correct coordinates, wrapping, bilinear
// filtering, modulation by the diffuse colour, 16-bit texel formats.
#include <gtest/gtest.h>

#include <cmath>

#include "camera.h"
#include "canvas.h"
#include "platform/raster/texture_quads.h"

namespace platform::raster::testing {
namespace {

// Texel (i, j) carries i in red and j in green, so a pixel names its texel.
TextureQuads NamedTexels(int size) {
  std::vector<std::uint16_t> texels(std::size_t(size) * size);
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) texels[std::size_t(j) * size + i] = std::uint16_t(i << 11 | j << 5);
  }
  TextureQuads quads(size, size, TexelFormat::Rgb565);
  quads.Build(texels.data(), size);
  return quads;
}

// A floor seen from 10 units up: each pixel shows the texel that the exact
// ray through its centre meets, away from texel borders.
TEST(Texture, FloorIsPerspectiveCorrect) {
  constexpr int kSize = 32;
  constexpr float kEye = 10;
  const TextureQuads quads = NamedTexels(kSize);
  Canvas canvas(128, 128);
  DrawState state;
  state.transform = LevelCamera(kEye, 1, 1000);
  state.viewport = {0, 0, 128, 128, 0, 1};
  state.pixels.texture = &quads.View();
  // u across x from -50 to 50, v along z from 2 to 202.
  canvas.Draw(state, Primitive::TriangleStrip,
              {World(-50, 0, 202, 0xFFFFFFFF, 0, 1), World(50, 0, 202, 0xFFFFFFFF, 1, 1),
               World(-50, 0, 2, 0xFFFFFFFF, 0, 0), World(50, 0, 2, 0xFFFFFFFF, 1, 0)});
  int checked = 0;
  for (int py = 66; py < 128; ++py) {
    for (int px = 0; px < 128; px += 3) {
      const double nx = (px - 64.0) / 64.0, ny = (64.0 - py) / 64.0;
      const double z = kEye / -ny, x = nx * z;
      const double s = (x + 50) / 100 * kSize, t = (z - 2) / 200 * kSize;
      if (s < 0 || s >= kSize || t < 0 || t >= kSize) continue;
      if (std::abs(s - std::round(s)) < 0.05 || std::abs(t - std::round(t)) < 0.05) continue;
      const std::uint16_t expected = std::uint16_t(int(s) << 11 | int(t) << 5);
      ASSERT_EQ(canvas.At(px, py), expected) << px << ", " << py;
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000);
}

// A 2 x 1 texture, black | white, over 64 pixels: pixel x has its centre at
// u = x / 64. The texel centres, u 0.25 and 0.75, give the texels themselves;
// between them the weights follow the distance; outside them the row wraps.
// White vertices take the direct RGB565 path, yellow ones the modulating one.
class Bilinear : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(Bilinear, FiltersBetweenTexelCentres) {
  const std::uint32_t c = GetParam();
  const std::uint16_t texels[2] = {0x0000, 0xFFFF};
  TextureQuads quads(2, 1, TexelFormat::Rgb565);
  quads.Build(texels, 2);
  Canvas canvas(64, 4);
  DrawState state = canvas.ScreenState();
  state.pixels.texture = &quads.View();
  state.magnify_linear = state.minify_linear = true;
  canvas.Draw(state, Primitive::TriangleStrip,
              {Screen(0, 0, c, 0, 0), Screen(64, 0, c, 1, 0), Screen(0, 4, c, 0, 1), Screen(64, 4, c, 1, 1)});
  const auto green = [&](int x) { return (canvas.At(x, 1) >> 5) & 63; };
  EXPECT_EQ(canvas.At(16, 1), 0x0000);             // u = 0.25
  EXPECT_EQ(canvas.At(48, 1), c == 0xFFFFFFFF ? 0xFFFF : 0xFFE0);  // u = 0.75
  EXPECT_NEAR(green(32), 63 * 0.5, 1.0);
  EXPECT_NEAR(green(24), 63 * 0.25, 1.0);
  EXPECT_NEAR(green(44), 63 * 0.875, 1.0);
  EXPECT_NEAR(green(0), 63 * 0.5, 1.0);    // u = 0: half way from texel 1, wrapped round
  EXPECT_NEAR(green(60), 63 * 0.625, 1.0); // u = 0.9375: towards texel 0 again
}

INSTANTIATE_TEST_SUITE_P(Paths, Bilinear, ::testing::Values(0xFFFFFFFF, 0xFFFFFF00));

TEST(Texture, NearestTexelWithoutFiltering) {
  const TextureQuads quads = NamedTexels(4);
  Canvas canvas(8, 8);
  DrawState state = canvas.ScreenState();
  state.pixels.texture = &quads.View();
  // u and v from 0 to 2 over 8 pixels: one texel a pixel, twice over.
  canvas.Draw(state, Primitive::TriangleStrip,
              {Screen(-0.5f, -0.5f, 0xFFFFFFFF, 0, 0), Screen(7.5f, -0.5f, 0xFFFFFFFF, 2, 0),
               Screen(-0.5f, 7.5f, 0xFFFFFFFF, 0, 2), Screen(7.5f, 7.5f, 0xFFFFFFFF, 2, 2)});
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(canvas.At(x, y), std::uint16_t(x % 4 << 11 | y % 4 << 5)) << x << "," << y;
    }
  }
}

TEST(Texture, ModulatedByTheFirstVertexColour) {
  const std::uint16_t white = 0xFFFF;
  TextureQuads quads(1, 1, TexelFormat::Rgb565);
  quads.Build(&white, 1);
  Canvas canvas(8, 8);
  DrawState state = canvas.ScreenState();
  state.pixels.texture = &quads.View();
  // Flat shading: the other vertices' colours play no part.
  canvas.Draw(state, Primitive::TriangleList,
              {Screen(0, 0, 0xFFFFFF00), Screen(8, 0, 0xFF0000FF), Screen(0, 8, 0xFF0000FF)});
  EXPECT_EQ(canvas.At(1, 1), 0xFFE0);  // yellow
}

TEST(Texture, UntexturedIsTheDiffuseColour) {
  Canvas canvas(8, 8);
  canvas.Draw(canvas.ScreenState(), Primitive::TriangleList,
              {Screen(0, 0, 0xFF00FFFF), Screen(8, 0, 0xFF000000), Screen(0, 8, 0xFF000000)});
  EXPECT_EQ(canvas.At(1, 1), 0x07FF);  // cyan
}

// ARGB4444 texels keep their alpha for blending: half-transparent white
// added onto black gives half white.
TEST(Texture, Argb4444AlphaWeightsTheBlend) {
  const std::uint16_t texel = 0x8FFF;  // alpha 8/15, white
  TextureQuads quads(1, 1, TexelFormat::Argb4444);
  quads.Build(&texel, 1);
  Canvas canvas(8, 8);
  DrawState state = canvas.ScreenState();
  state.pixels.texture = &quads.View();
  state.pixels.blend = true;
  state.pixels.blend_source_alpha = true;
  canvas.Draw(state, Primitive::TriangleList, {Screen(0, 0), Screen(8, 0), Screen(0, 8)});
  // 255 x (136 + 1) / 256 = 136 per channel: red 17 of 31, green 34 of 63.
  EXPECT_EQ(canvas.At(1, 1), std::uint16_t(17 << 11 | 34 << 5 | 17));
}

// Entry row l holds texel rows l - 1 and l (wrapped): one lit texel in the
// first and one in the fourth row light the rows of entries that hold them.
TEST(Texture, QuadRowsKnowWhereTheyAreBlack) {
  std::vector<std::uint16_t> texels(8 * 6, 0);
  texels[2] = 0x0001;
  texels[3 * 8 + 7] = 0x8000;
  TextureQuads quads(8, 6, TexelFormat::Rgb565);
  quads.Build(texels.data(), 8);
  const std::uint8_t* black = quads.View().black_rows;
  EXPECT_EQ(std::vector<std::uint8_t>(black, black + 7), (std::vector<std::uint8_t>{0, 0, 1, 0, 0, 1, 0}));
}

}  // namespace
}  // namespace platform::raster::testing
