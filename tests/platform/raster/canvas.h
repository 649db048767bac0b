#pragma once
// A small render target and vertex helpers for the rasterizer's tests. It
// draws on the threads MARIONETTE_THREADS asks for (the tests run with 1 and
// with several), at every size.
#include <cstdint>
#include <vector>

#include "platform/raster/frame_drawer.h"

namespace platform::raster::testing {

struct Record {
  float x, y, z, w;
  std::uint32_t colour, specular;
  float u, v;
};

// A pre-transformed vertex at a screen position.
inline Record Screen(float x, float y, std::uint32_t colour = 0xFFFFFFFF, float u = 0,
                     float v = 0, float z = 0.5f) {
  return {x, y, z, 1.0f, colour, colour, u, v};
}
// A vertex to be transformed.
inline Record World(float x, float y, float z, std::uint32_t colour = 0xFFFFFFFF, float u = 0,
                    float v = 0) {
  return {x, y, z, 0.0f, colour, colour, u, v};
}

struct Canvas {
  int width, height;
  std::vector<std::uint16_t> colour, depth;
  FrameDrawer drawer{platform::ThreadsFromEnvironment()};

  Canvas(int w, int h)
      : width(w), height(h), colour(std::size_t(w) * h, 0), depth(std::size_t(w) * h, 0xFFFF) {}

  Target Surface() { return {colour.data(), width, width, height, depth.data(), width}; }
  std::uint16_t At(int x, int y) const { return colour[std::size_t(y) * width + x]; }
  int Count(std::uint16_t value) const {
    int n = 0;
    for (std::uint16_t c : colour) n += c == value;
    return n;
  }

  // Pre-transformed, untextured, no depth test, no culling: the fill rule alone.
  DrawState ScreenState() const {
    DrawState s;
    s.pretransformed = true;
    s.viewport = {0, 0, width, height, 0, 1};
    s.cull = Cull::None;
    return s;
  }

  void Draw(const DrawState& state, Primitive primitive, const std::vector<Record>& records,
            const std::vector<std::uint16_t>& indices = {}) {
    drawer.Draw(Surface(), state, primitive, records.data(), int(records.size()),
                indices.empty() ? nullptr : indices.data(), int(indices.size()));
    drawer.Finish();
  }
};

}  // namespace platform::raster::testing
