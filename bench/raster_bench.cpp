// The rasterizer's fill rate: large perspective-correct, bilinear, depth-
// tested, textured triangles into a 640 x 480 target.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "allocation_counter.h"
#include "platform/raster/front_end.h"
#include "platform/raster/texture_quads.h"

namespace {

using namespace platform::raster;

struct Record {
  float x, y, z, rhw;
  std::uint32_t colour, specular;
  float u, v;
};

void BM_FillTexturedBilinearDepth(benchmark::State& state) {
  constexpr int kWidth = 640, kHeight = 480;
  std::vector<std::uint16_t> colour(kWidth * kHeight), depth(kWidth * kHeight);
  std::vector<std::uint16_t> texels(256 * 256);
  for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = std::uint16_t(i * 2654435761u >> 16);
  TextureQuads texture(256, 256, TexelFormat::Rgb565);
  texture.Build(texels.data(), 256);
  FrontEnd front_end;
  DrawState draw;
  draw.pretransformed = true;
  draw.viewport = {0, 0, kWidth, kHeight, 0, 1};
  draw.pixels.texture = &texture.View();
  draw.pixels.depth = DepthMode::TestWrite;
  draw.minify_linear = draw.magnify_linear = true;
  // A screen-filling quad leaning away: the top is four times as far as the
  // bottom, the texture repeats four times across.
  const Record quad[4] = {{0, 0, 0.9f, 0.25f, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0},
                          {kWidth, 0, 0.9f, 0.25f, 0xFFFFFFFF, 0xFFFFFFFF, 1.0f, 0},
                          {0, kHeight, 0.1f, 1.0f, 0xFFFFFFFF, 0xFFFFFFFF, 0, 4.0f},
                          {kWidth, kHeight, 0.1f, 1.0f, 0xFFFFFFFF, 0xFFFFFFFF, 4.0f, 4.0f}};
  const Target target{colour.data(), kWidth, kWidth, kHeight, depth.data(), kWidth};
  const std::size_t allocations = AllocationCount();
  for (auto _ : state) {
    std::fill(depth.begin(), depth.end(), 0xFFFF);
    front_end.Draw(target, draw, Primitive::TriangleStrip, quad, 4, nullptr, 0);
    benchmark::DoNotOptimize(colour.data());
  }
  state.counters["allocations"] = double(AllocationCount() - allocations);
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FillTexturedBilinearDepth)->Unit(benchmark::kMillisecond);

}  // namespace
