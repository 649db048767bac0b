// A triangle's rows of up to four pixels go to the point pipeline, each pixel
// with start + k x step, instead of to a span: both ways must give exactly
// the same pixels and depths, for every kind of pixel state.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/raster/raster.h"
#include "platform/raster/texture_quads.h"

namespace platform::raster::testing {
namespace {

constexpr int kWidth = 16, kHeight = 4, kTextureSize = 32;

struct PixelCase {
  const char* name;
  TexelFormat format;
  bool textured, bilinear, blend, source_alpha;
  std::uint32_t diffuse;
  DepthMode depth;
};

class ShortRows : public ::testing::TestWithParam<PixelCase> {};

TEST_P(ShortRows, PointsMatchTheSpan) {
  const PixelCase& c = GetParam();
  std::mt19937 random(11);
  // Half the texels zero, so that blending meets all-zero footprints too.
  std::vector<std::uint16_t> texels(kTextureSize * kTextureSize);
  for (auto& t : texels) t = random() % 2 == 0 ? 0 : static_cast<std::uint16_t>(random());
  TextureQuads quads(kTextureSize, kTextureSize, c.format);
  quads.Build(texels.data(), kTextureSize);
  PixelState state;
  state.texture = c.textured ? &quads.View() : nullptr;
  state.bilinear = c.bilinear;
  state.depth = c.depth;
  state.blend = c.blend;
  state.blend_source_alpha = c.source_alpha;
  const PixelFunctions functions = SelectPixelFunctions(state, c.textured && c.diffuse != 0xFFFFFFFF);

  const auto uniform = [&](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  std::vector<std::uint16_t> colour(kWidth * kHeight), depth(kWidth * kHeight);
  for (int round = 0; round < 2000; ++round) {
    for (auto& p : colour) p = static_cast<std::uint16_t>(random());
    for (auto& z : depth) z = static_cast<std::uint16_t>(30000 + random() % 6000);
    std::vector<std::uint16_t> span_colour = colour, span_depth = depth;
    const int length = 1 + static_cast<int>(random() % 4);
    const int x_begin = static_cast<int>(random() % (kWidth - length + 1));
    const int y = static_cast<int>(random() % kHeight);
    const float rhw = uniform(0.05f, 2.0f);
    const Attributes start{uniform(0.45f, 0.55f), rhw, uniform(-3, 3) * rhw, uniform(-3, 3) * rhw};
    // Every fourth row faces the screen (rhw does not change): the span
    // divides once for all its pixels, the points once per lane.
    const float rhw_step = round % 4 == 0 ? 0.0f : uniform(-0.01f, 0.01f);
    const Attributes step{uniform(-0.002f, 0.002f), rhw_step, uniform(-0.2f, 0.2f), uniform(-0.2f, 0.2f)};
    SpanContext context;
    context.texture = quads.View();
    context.step_x = step;
    context.diffuse = c.diffuse;
    context.target = {span_colour.data(), kWidth, kWidth, kHeight, span_depth.data(), kWidth};
    functions.span(context, y, x_begin, x_begin + length, start);

    // One group, lanes past the row repeating its last pixel.
    PointGroup group;
    group.diffuse = c.diffuse;
    for (int lane = 0; lane < 4; ++lane) {
      const int k = lane < length ? lane : length - 1;
      const float f = static_cast<float>(k);
      group.x[lane] = x_begin + k;
      group.y[lane] = y;
      group.z[lane] = start.z + f * step.z;
      group.rhw[lane] = start.rhw + f * step.rhw;
      group.u_rhw[lane] = start.u_rhw + f * step.u_rhw;
      group.v_rhw[lane] = start.v_rhw + f * step.v_rhw;
    }
    context.target = {colour.data(), kWidth, kWidth, kHeight, depth.data(), kWidth};
    functions.points(context, &group, 1);
    ASSERT_EQ(colour, span_colour) << "round " << round << ", pixels " << x_begin << " to " << x_begin + length;
    ASSERT_EQ(depth, span_depth) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(
    States, ShortRows,
    ::testing::Values(
        PixelCase{"Modulated", TexelFormat::Rgb565, true, true, false, false, 0xFF80C040, DepthMode::TestWrite},
        PixelCase{"Direct", TexelFormat::Rgb565, true, true, false, false, 0xFFFFFFFF, DepthMode::TestWrite},
        PixelCase{"Added", TexelFormat::Rgb565, true, true, true, true, 0xFFFFFFFF, DepthMode::TestWrite},
        PixelCase{"AddedByAlpha", TexelFormat::Argb4444, true, true, true, true, 0xFF6080A0, DepthMode::Test},
        PixelCase{"Nearest", TexelFormat::Rgb565, true, false, false, false, 0xFF80C040, DepthMode::Off},
        PixelCase{"Untextured", TexelFormat::Rgb565, false, false, true, true, 0x80C08040, DepthMode::TestWrite}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform::raster::testing
