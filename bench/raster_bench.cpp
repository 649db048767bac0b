// The rasterizer's fill rate: large perspective-correct, bilinear, depth-
// tested, textured triangles into a 640 x 480 target; and its line rate, the
// wireframe of many small triangles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "allocation_counter.h"
#include "platform/raster/front_end.h"
#include "platform/raster/primitive_drawer.h"
#include "platform/raster/texture_quads.h"
#include "platform/raster/triangle_setup.h"

namespace {

using namespace platform::raster;

struct Record {
  float x, y, z, rhw;
  std::uint32_t colour, specular;
  float u, v;
};

constexpr int kWidth = 640, kHeight = 480;

// A 640 x 480 target with depth, a 256 x 256 texture of scattered texels and
// a front end drawing into them in this thread, bilinear and depth-tested.
struct Scene {
  std::vector<std::uint16_t> colour = std::vector<std::uint16_t>(kWidth * kHeight);
  std::vector<std::uint16_t> depth = std::vector<std::uint16_t>(kWidth * kHeight, 0xFFFF);
  TextureQuads texture{256, 256, TexelFormat::Rgb565};
  FrontEnd front_end;
  PrimitiveDrawer drawer;
  DrawState draw;

  Scene() {
    std::vector<std::uint16_t> texels(256 * 256);
    for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = std::uint16_t(i * 2654435761u >> 16);
    texture.Build(texels.data(), 256);
    draw.pretransformed = true;
    draw.viewport = {0, 0, kWidth, kHeight, 0, 1};
    draw.pixels.texture = &texture.View();
    draw.pixels.depth = DepthMode::TestWrite;
    draw.minify_linear = draw.magnify_linear = true;
  }
  Target Surface() { return {colour.data(), kWidth, kWidth, kHeight, depth.data(), kWidth}; }
};

void BM_FillTexturedBilinearDepth(benchmark::State& state) {
  Scene scene;
  std::vector<std::uint16_t>& depth = scene.depth;
  // A screen-filling quad leaning away: the top is four times as far as the
  // bottom, the texture repeats four times across.
  const Record quad[4] = {{0, 0, 0.9f, 0.25f, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0},
                          {kWidth, 0, 0.9f, 0.25f, 0xFFFFFFFF, 0xFFFFFFFF, 1.0f, 0},
                          {0, kHeight, 0.1f, 1.0f, 0xFFFFFFFF, 0xFFFFFFFF, 0, 4.0f},
                          {kWidth, kHeight, 0.1f, 1.0f, 0xFFFFFFFF, 0xFFFFFFFF, 4.0f, 4.0f}};
  const Target target = scene.Surface();
  const std::size_t allocations = AllocationCount();
  for (auto _ : state) {
    std::fill(depth.begin(), depth.end(), 0xFFFF);
    scene.front_end.Draw(scene.drawer, target, scene.draw, Primitive::TriangleStrip, quad, 4, nullptr, 0);
    benchmark::DoNotOptimize(scene.colour.data());
  }
  state.counters["allocations"] = double(AllocationCount() - allocations);
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FillTexturedBilinearDepth)->Unit(benchmark::kMillisecond);

// A 192 x 96 picture facing the screen in the lower-left corner, added to
// the target (as the program's title): a 256 x 128 texture, black but for a
// band across its middle third.
void BM_AddedOverlay(benchmark::State& state) {
  Scene scene;
  TextureQuads title{256, 128, TexelFormat::Rgb565};
  std::vector<std::uint16_t> texels(256 * 128, 0);
  for (std::size_t i = 256 * 43; i < 256 * 85; ++i) texels[i] = std::uint16_t(i * 2654435761u >> 16);
  title.Build(texels.data(), 256);
  scene.draw.pixels.texture = &title.View();
  scene.draw.pixels.blend = true;
  scene.draw.cull = Cull::None;
  const Record quad[4] = {{0, 384, 0, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0},
                          {192, 384, 0, 1, 0xFFFFFFFF, 0xFFFFFFFF, 1, 0},
                          {0, 480, 0, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0, 1},
                          {192, 480, 0, 1, 0xFFFFFFFF, 0xFFFFFFFF, 1, 1}};
  const Target target = scene.Surface();
  const std::size_t allocations = AllocationCount();
  for (auto _ : state) {
    scene.front_end.Draw(scene.drawer, target, scene.draw, Primitive::TriangleStrip, quad, 4, nullptr, 0);
    benchmark::DoNotOptimize(scene.colour.data());
  }
  state.counters["allocations"] = double(AllocationCount() - allocations);
  state.SetItemsProcessed(state.iterations() * 192 * 96);
}
BENCHMARK(BM_AddedOverlay)->Unit(benchmark::kMicrosecond);

// The wireframe of a grid of small cells (edges of 4 to 9 pixels, as on the
// program's character), textured, modulated by a grey and depth-tested: each
// iteration redraws at the same depths, so every edge passes. With
// `jittered`, every vertex is moved by up to two pixels and has its own grey,
// so the edges' directions, lengths and colours change from one to the next
// as on the character.
void BM_WireframeSmallTriangles(benchmark::State& state) {
  const bool jittered = state.range(0) != 0;
  Scene scene;
  scene.draw.fill = Fill::Wireframe;
  scene.draw.cull = Cull::None;
  constexpr int kColumns = 40, kRows = 30;
  std::vector<Record> vertices;
  for (int j = 0; j <= kRows; ++j) {
    for (int i = 0; i <= kColumns; ++i) {
      const std::uint32_t hash = std::uint32_t(j * (kColumns + 1) + i) * 2654435761u;
      const auto jitter = [&](int shift) { return jittered ? float(hash >> shift & 0xFF) / 64 - 2 : 0.0f; };
      const float x = 100 + i * 7.3f + j * 0.9f + jitter(8), y = 60 + j * 5.7f + i * 1.3f + jitter(16);
      const float rhw = 1.0f / (1.0f + 0.01f * float(i + j));
      const std::uint32_t grey = jittered ? 0x60 + (hash >> 24 & 0x7F) : 0xA0;
      vertices.push_back({x, y, 0.3f + 0.01f * float(j), rhw, 0xFF000000 | grey * 0x010101, 0,
                          float(i) / kColumns * rhw, float(j) / kRows * rhw});
    }
  }
  std::vector<std::uint16_t> indices;
  for (int j = 0; j < kRows; ++j) {
    for (int i = 0; i < kColumns; ++i) {
      const auto at = [](int column, int row) { return std::uint16_t(row * (kColumns + 1) + column); };
      indices.insert(indices.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
      indices.insert(indices.end(), {at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  }
  const Target target = scene.Surface();
  const std::size_t allocations = AllocationCount();
  for (auto _ : state) {
    scene.front_end.Draw(scene.drawer, target, scene.draw, Primitive::TriangleList, vertices.data(),
                         int(vertices.size()), indices.data(), int(indices.size()));
    benchmark::DoNotOptimize(scene.colour.data());
  }
  state.counters["allocations"] = double(AllocationCount() - allocations);
  state.SetItemsProcessed(state.iterations() * std::int64_t(indices.size()));  // edges
}
BENCHMARK(BM_WireframeSmallTriangles)->Arg(0)->Arg(1)->ArgName("jittered")->Unit(benchmark::kMicrosecond);

// The line set-up alone: 3300 short lines (2 to 10 pixels, every
// direction, inside the target, as the character's wireframe) handed to a
// back end that only looks at the last pixel of each call.
std::int32_t point_sink = 0;
void CountPoints(const SpanContext&, const PointGroup* groups, int count) {
  point_sink += groups[count - 1].x[3];
}

void BM_LineSetUp(benchmark::State& state) {
  std::vector<ScreenLine> lines;
  std::uint32_t hash = 1;
  const auto next = [&] { return float((hash = hash * 1664525u + 1013904223u) >> 8) / float(1 << 24); };
  for (int i = 0; i < 3300; ++i) {
    const float x = 50 + 540 * next(), y = 50 + 380 * next(), angle = 6.2831853f * next();
    const float length = 1 + 8 * next();
    const Attributes at{next(), 0.5f + next(), next(), next()};
    lines.push_back({{x, y, at}, {x + length * std::cos(angle), y + length * std::sin(angle), at},
                     0xFF000000u | hash});
  }
  const Scissor scissor{0, 0, kWidth, kHeight};
  SpanContext context;
  for (auto _ : state) {
    DrawLines(context, CountPoints, scissor, lines);
    benchmark::DoNotOptimize(point_sink);
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(lines.size()));
}
BENCHMARK(BM_LineSetUp)->Unit(benchmark::kMicrosecond);

}  // namespace
