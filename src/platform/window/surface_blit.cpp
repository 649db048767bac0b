#include "platform/window/surface_blit.h"

#include <cstring>
#include <string>

#include "core/errors.h"

namespace platform {
namespace {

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
    throw core::PlatformError("SurfaceBlit::Fit",
                              std::string("cannot write pixels of format ") +
                                  SDL_GetPixelFormatName(surface.format->format));
  }
  surface_ = &surface;
  surface_width_ = surface.w;
  surface_height_ = surface.h;
  width_ = width;
  height_ = height;
  area_ = LetterboxOf(width, height, surface.w, surface.h);
  const SDL_PixelFormat& format = *surface.format;
  red_ = {format.Rloss, format.Rshift};
  green_ = {format.Gloss, format.Gshift};
  blue_ = {format.Bloss, format.Bshift};
  alpha_ = format.Amask;
  same_format_ = format.format == SDL_PIXELFORMAT_RGB565;
  source_column_ = NearestOf(area_.w, width);
  source_row_ = NearestOf(area_.h, height);
  row_.assign(static_cast<std::size_t>(width), 0);
  if (SDL_FillRect(&surface, nullptr, SDL_MapRGB(surface.format, 0, 0, 0)) < 0) {
    throw core::PlatformError("SDL_FillRect", SDL_GetError());
  }
}

bool SurfaceBlit::Fits(const SDL_Surface& surface, int width, int height) const {
  return &surface == surface_ && surface.w == surface_width_ && surface.h == surface_height_ &&
         width == width_ && height == height_;
}

void SurfaceBlit::Draw(const std::uint16_t* pixels, int pitch, SDL_Surface& surface) {
  if (surface.format->BytesPerPixel == 2) {
    DrawRows<std::uint16_t>(pixels, pitch, surface);
  } else {
    DrawRows<std::uint32_t>(pixels, pitch, surface);
  }
}

// Each picture row is converted once; target rows showing the same picture
// row are copies of the one above.
template <typename Pixel>
void SurfaceBlit::DrawRows(const std::uint16_t* pixels, int pitch, SDL_Surface& surface) {
  const std::size_t row_bytes = sizeof(Pixel) * static_cast<std::size_t>(area_.w);
  for (int y = 0; y < area_.h; ++y) {
    auto* target = RowOf(surface, area_.y + y) + sizeof(Pixel) * static_cast<std::size_t>(area_.x);
    const int source_y = source_row_[static_cast<std::size_t>(y)];
    if (y > 0 && source_y == source_row_[static_cast<std::size_t>(y) - 1]) {
      std::memcpy(target, target - surface.pitch, row_bytes);
      continue;
    }
    const std::uint16_t* source = pixels + std::ptrdiff_t{source_y} * pitch;
    if (same_format_) {
      Place(source, reinterpret_cast<Pixel*>(target));
    } else {
      Place(Convert(source), reinterpret_cast<Pixel*>(target));
    }
  }
}

// Plain shifts on locals (the row could alias the members), so the compiler
// can do several pixels at once.
const std::uint32_t* SurfaceBlit::Convert(const std::uint16_t* source) {
  const Channel red = red_, green = green_, blue = blue_;
  const std::uint32_t alpha = alpha_;
  std::uint32_t* const row = row_.data();
  const std::size_t width = row_.size();
  for (std::size_t x = 0; x < width; ++x) {
    const std::uint32_t p = source[x];
    const std::uint32_t r = p >> 11, g = p >> 5 & 0x3F, b = p & 0x1F;
    row[x] = (r << 3 | r >> 2) >> red.loss << red.shift |
             (g << 2 | g >> 4) >> green.loss << green.shift |
             (b << 3 | b >> 2) >> blue.loss << blue.shift | alpha;
  }
  return row;
}

template <typename Pixel, typename Texel>
void SurfaceBlit::Place(const Texel* row, Pixel* target) const {
  const int width = area_.w;
  if (width == width_) {
    for (int x = 0; x < width; ++x) target[x] = static_cast<Pixel>(row[x]);
    return;
  }
  const int* const column = source_column_.data();
  for (int x = 0; x < width; ++x) target[x] = static_cast<Pixel>(row[column[x]]);
}

}  // namespace platform
