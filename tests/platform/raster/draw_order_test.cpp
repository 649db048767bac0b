// The short rows of a draw's triangles wait and go to the point pipeline
// together: a draw of many small overlapping triangles must still give the
// pixels and depths of drawing them one by one, for the pipelines that
// small triangles meet.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "canvas.h"
#include "platform/raster/texture_quads.h"

namespace platform::raster::testing {
namespace {

constexpr int kSize = 24, kTextureSize = 16;

struct OrderCase {
  const char* name;
  bool textured;
  DepthMode depth;
};

class DrawOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(DrawOrder, OneDrawEndsAsTrianglesDrawnOneByOne) {
  std::mt19937 random(5);
  std::vector<std::uint16_t> texels(kTextureSize * kTextureSize);
  for (auto& t : texels) t = static_cast<std::uint16_t>(random());
  TextureQuads quads(kTextureSize, kTextureSize, TexelFormat::Rgb565);
  quads.Build(texels.data(), kTextureSize);
  Canvas together(kSize, kSize), one_by_one(kSize, kSize);
  DrawState state = together.ScreenState();
  state.pixels.depth = GetParam().depth;
  if (GetParam().textured) {
    state.pixels.texture = &quads.View();
    state.minify_linear = state.magnify_linear = true;
  }
  const auto uniform = [&](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  for (int round = 0; round < 20; ++round) {
    // Mostly triangles of rows up to four pixels, on top of each other; now
    // and then a larger one whose long rows are spans.
    std::vector<Record> triangles;
    for (int t = 0; t < 60; ++t) {
      const float size = t % 7 == 0 ? 12.0f : uniform(1.0f, 5.0f);
      const float x = uniform(0, kSize - size), y = uniform(0, kSize - size), z = uniform(0.1f, 0.9f);
      // Opaque white or not: the modulated pipeline and the plain one alternate.
      const std::uint32_t colour = random() % 3 == 0 ? 0xFFFFFFFF : 0xFF000000 | (random() & 0xFFFFFF);
      for (int corner = 0; corner < 3; ++corner) {
        triangles.push_back(Screen(x + uniform(0, size), y + uniform(0, size), colour, uniform(0, 1),
                                   uniform(0, 1), z + uniform(-0.05f, 0.05f)));
      }
    }
    together.Draw(state, Primitive::TriangleList, triangles);
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
      one_by_one.Draw(state, Primitive::TriangleList, {triangles.begin() + t, triangles.begin() + t + 3});
    }
  }
  EXPECT_EQ(together.colour, one_by_one.colour);
  EXPECT_EQ(together.depth, one_by_one.depth);
}

INSTANTIATE_TEST_SUITE_P(Pipelines, DrawOrder,
                         ::testing::Values(OrderCase{"Untextured", false, DepthMode::Off},
                                           OrderCase{"UntexturedDepth", false, DepthMode::TestWrite},
                                           OrderCase{"TexturedDepthTest", true, DepthMode::Test},
                                           OrderCase{"TexturedDepth", true, DepthMode::TestWrite}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform::raster::testing
