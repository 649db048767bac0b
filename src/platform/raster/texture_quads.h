#pragma once
// A texture's sampling layout: every entry holds a 2 x 2 footprint of texels,
// wrapped at the edges, so the back end fetches a bilinear sample with one
// 64-bit load and never needs to wrap a neighbour itself.
#include <cstdint>
#include <vector>

#include "platform/raster/raster.h"

namespace platform::raster {

class TextureQuads {
 public:
  // Room for a texture of this size; the table is allocated here, once.
  TextureQuads(int width, int height, TexelFormat format);

  // Rebuilds the table from 16-bit texels, `pitch` texels per row.
  void Build(const std::uint16_t* texels, int pitch);

  const TextureView& View() const { return view_; }

 private:
  std::vector<std::uint64_t> quads_;
  std::vector<std::uint8_t> black_rows_;
  TextureView view_;
};

}  // namespace platform::raster
