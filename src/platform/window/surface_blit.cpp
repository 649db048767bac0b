#include "platform/window/surface_blit.h"

#include <cstring>
#include <string>

#include "core/errors.h"

namespace platform {
namespace {

// 5- and 6-bit channels widened to 8 bits, as the GPU does.
constexpr std::uint8_t Widen5(unsigned v) { return static_cast<std::uint8_t>(v << 3 | v >> 2); }
constexpr std::uint8_t Widen6(unsigned v) { return static_cast<std::uint8_t>(v << 2 | v >> 4); }

// Nearest texel to the centre of each of `count` targets over `source` texels.
std::vector<int> NearestOf(int count, int source) {
  std::vector<int> nearest(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    nearest[static_cast<std::size_t>(i)] =
        static_cast<int>((std::int64_t{2} * i + 1) * source / (std::int64_t{2} * count));
  }
  return nearest;
}

std::uint8_t* RowOf(SDL_Surface& surface, int y) {
  return static_cast<std::uint8_t*>(surface.pixels) + std::ptrdiff_t{y} * surface.pitch;
}

}  // namespace

SDL_Rect LetterboxOf(int picture_width, int picture_height, int screen_width, int screen_height) {
  const std::int64_t across = std::int64_t{screen_width} * picture_height;
  const std::int64_t down = std::int64_t{screen_height} * picture_width;
  const int width = across <= down ? screen_width : static_cast<int>(down / picture_height);
  const int height = across <= down ? static_cast<int>(across / picture_width) : screen_height;
  return {(screen_width - width) / 2, (screen_height - height) / 2, width, height};
}

bool SurfaceBlit::Supports(Uint32 format) {
  const int bytes = SDL_BYTESPERPIXEL(format);
  return SDL_ISPIXELFORMAT_PACKED(format) && (bytes == 2 || bytes == 4);
}

void SurfaceBlit::Fit(SDL_Surface& surface, int width, int height) {
  if (!Supports(surface.format->format)) {
    throw core::PlatformError("SurfaceBlit::Fit", std::string("cannot write pixels of format ") +
                                                      SDL_GetPixelFormatName(surface.format->format));
  }
  surface_ = &surface;
  surface_width_ = surface.w;
  surface_height_ = surface.h;
  width_ = width;
  height_ = height;
  area_ = LetterboxOf(width, height, surface.w, surface.h);
  for (unsigned byte = 0; byte < 256; ++byte) {
    high_[byte] = SDL_MapRGB(surface.format, Widen5(byte >> 3), Widen6((byte & 7) << 3), 0);
    low_[byte] = SDL_MapRGB(surface.format, 0, Widen6(byte >> 5), Widen5(byte & 0x1F));
  }
  same_format_ = surface.format->format == SDL_PIXELFORMAT_RGB565;
  source_column_ = NearestOf(area_.w, width);
  source_row_ = NearestOf(area_.h, height);
  if (SDL_FillRect(&surface, nullptr, SDL_MapRGB(surface.format, 0, 0, 0)) < 0) {
    throw core::PlatformError("SDL_FillRect", SDL_GetError());
  }
}

bool SurfaceBlit::Fits(const SDL_Surface& surface, int width, int height) const {
  return &surface == surface_ && surface.w == surface_width_ && surface.h == surface_height_ &&
         width == width_ && height == height_;
}

void SurfaceBlit::Draw(const std::uint16_t* pixels, int pitch, SDL_Surface& surface) const {
  if (surface.format->BytesPerPixel == 2) {
    DrawRows<std::uint16_t>(pixels, pitch, surface);
  } else {
    DrawRows<std::uint32_t>(pixels, pitch, surface);
  }
}

// Each source row is converted once; target rows showing the same source row are copies.
template <typename Pixel>
void SurfaceBlit::DrawRows(const std::uint16_t* pixels, int pitch, SDL_Surface& surface) const {
  const std::size_t row_bytes = sizeof(Pixel) * static_cast<std::size_t>(area_.w);
  const bool one_to_one = area_.w == width_;
  for (int y = 0; y < area_.h; ++y) {
    auto* target = RowOf(surface, area_.y + y) + sizeof(Pixel) * static_cast<std::size_t>(area_.x);
    const int source_y = source_row_[static_cast<std::size_t>(y)];
    if (y > 0 && source_y == source_row_[static_cast<std::size_t>(y) - 1]) {
      std::memcpy(target, target - surface.pitch, row_bytes);
      continue;
    }
    const std::uint16_t* source = pixels + std::ptrdiff_t{source_y} * pitch;
    if (same_format_ && one_to_one) {
      std::memcpy(target, source, row_bytes);
      continue;
    }
    auto* out = reinterpret_cast<Pixel*>(target);
    for (int x = 0; x < area_.w; ++x) {
      const std::uint16_t p = source[source_column_[static_cast<std::size_t>(x)]];
      out[x] = static_cast<Pixel>(high_[p >> 8] | low_[p & 0xFF]);
    }
  }
}

}  // namespace platform
