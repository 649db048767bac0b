#include "platform/raster/texture_quads.h"

#include <cstddef>

namespace platform::raster {

TextureQuads::TextureQuads(int width, int height, TexelFormat format)
    : quads_(static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(height + 1)),
      black_rows_(static_cast<std::size_t>(height + 1)) {
  const auto power_of_two = [](int n) { return (n & (n - 1)) == 0; };
  view_ = TextureView{quads_.data(), width, height, format,
                      power_of_two(width) && power_of_two(height), black_rows_.data()};
}

void TextureQuads::Build(const std::uint16_t* texels, int pitch) {
  const int width = view_.width, height = view_.height;
  const auto texel = [&](int i, int j) -> std::uint64_t {
    return texels[static_cast<std::ptrdiff_t>(j) * pitch + i];
  };
  // Entry (k, l) starts at texel (k - 1, l - 1): column and row -1 wrap to
  // the last ones, column width and row height to the first.
  std::uint64_t* entry = quads_.data();
  for (int l = 0; l <= height; ++l) {
    const int j0 = l == 0 ? height - 1 : l - 1, j1 = l == height ? 0 : l;
    std::uint64_t any = 0;
    for (int k = 0; k <= width; ++k) {
      const int i0 = k == 0 ? width - 1 : k - 1, i1 = k == width ? 0 : k;
      *entry = texel(i0, j0) | texel(i1, j0) << 16 | texel(i0, j1) << 32 | texel(i1, j1) << 48;
      any |= *entry++;
    }
    black_rows_[static_cast<std::size_t>(l)] = any == 0 ? 1 : 0;
  }
}

}  // namespace platform::raster
