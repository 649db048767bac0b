#include "platform/window/surface_blit.h"

#include <algorithm>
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

// For each of `source` texels and one past them, the first of the targets
// (given their nearest texels, in order) that shows it or a later one.
std::vector<int> FirstTargetsOf(const std::vector<int>& nearest, int source) {
  const int count = static_cast<int>(nearest.size());
  std::vector<int> first(static_cast<std::size_t>(source) + 1, count);
  int texel = 0;
  for (int target = 0; target < count; ++target) {
    while (texel <= nearest[static_cast<std::size_t>(target)]) {
      first[static_cast<std::size_t>(texel++)] = target;
    }
  }
  return first;
}

// The first and one past the last pixel where two rows that differ somewhere
// differ, four pixels to a comparison while they agree.
int FirstDifference(const std::uint16_t* a, const std::uint16_t* b, int count) {
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    std::uint64_t wa, wb;
    std::memcpy(&wa, a + x, sizeof wa);
    std::memcpy(&wb, b + x, sizeof wb);
    if (wa != wb) break;
  }
  while (a[x] == b[x]) ++x;
  return x;
}

int EndOfDifference(const std::uint16_t* a, const std::uint16_t* b, int count) {
  int end = count;
  for (; end >= 4; end -= 4) {
    std::uint64_t wa, wb;
    std::memcpy(&wa, a + end - 4, sizeof wa);
    std::memcpy(&wb, b + end - 4, sizeof wb);
    if (wa != wb) break;
  }
  while (a[end - 1] == b[end - 1]) --end;
  return end;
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

SDL_Rect UnionOf(const SDL_Rect& a, const SDL_Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  SDL_Rect both;
  SDL_UnionRect(&a, &b, &both);
  return both;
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
  first_column_ = FirstTargetsOf(source_column_, width);
  first_row_ = FirstTargetsOf(NearestOf(area_.h, height), height);
  row_.assign(static_cast<std::size_t>(width), 0);
  shown_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  draw_all_ = true;
  if (SDL_FillRect(&surface, nullptr, SDL_MapRGB(surface.format, 0, 0, 0)) < 0) {
    throw core::PlatformError("SDL_FillRect", SDL_GetError());
  }
}

bool SurfaceBlit::Fits(const SDL_Surface& surface, int width, int height) const {
  return &surface == surface_ && surface.w == surface_width_ && surface.h == surface_height_ &&
         width == width_ && height == height_;
}

SDL_Rect SurfaceBlit::Draw(const std::uint16_t* pixels, int pitch, SDL_Surface& surface) {
  const SDL_Rect changed = surface.format->BytesPerPixel == 2
                               ? DrawRows<std::uint16_t>(pixels, pitch, surface)
                               : DrawRows<std::uint32_t>(pixels, pitch, surface);
  draw_all_ = false;
  return changed;
}

// Picture rows that differ from the ones shown are converted once and placed
// on the first area row showing them, then copied to the others; the changed
// part spans the first to the last
// changed row and, across, the first to the last changed pixel of any row.
template <typename Pixel>
SDL_Rect SurfaceBlit::DrawRows(const std::uint16_t* pixels, int pitch, SDL_Surface& surface) {
  const std::size_t row_bytes = sizeof(std::uint16_t) * static_cast<std::size_t>(width_);
  int top = height_, bottom = 0, left = width_, right = 0;  // picture pixels, right/bottom after
  for (int y = 0; y < height_; ++y) {
    const std::uint16_t* source = pixels + std::ptrdiff_t{y} * pitch;
    std::uint16_t* shown = shown_.data() + std::ptrdiff_t{y} * width_;
    if (!draw_all_ && std::memcmp(source, shown, row_bytes) == 0) continue;
    const int first = draw_all_ ? 0 : FirstDifference(source, shown, width_);
    const int last = draw_all_ ? width_ : EndOfDifference(source, shown, width_);
    std::memcpy(shown, source, row_bytes);
    top = std::min(top, y);
    bottom = y + 1;
    left = std::min(left, first);
    right = std::max(right, last);
    const std::uint32_t* row = same_format_ ? nullptr : Convert(source, first, last);
    const int from = first_column_[static_cast<std::size_t>(first)];
    const int to = first_column_[static_cast<std::size_t>(last)];
    const int target_top = first_row_[static_cast<std::size_t>(y)];
    const int target_bottom = first_row_[static_cast<std::size_t>(y) + 1];
    if (target_top == target_bottom) continue;
    auto* target = reinterpret_cast<Pixel*>(RowOf(surface, area_.y + target_top)) + area_.x;
    if (row == nullptr) {
      Place(source, target, from, to);
    } else {
      Place(row, target, from, to);
    }
    for (int target_y = target_top + 1; target_y < target_bottom; ++target_y) {
      auto* copy = reinterpret_cast<Pixel*>(RowOf(surface, area_.y + target_y)) + area_.x;
      std::memcpy(copy + from, target + from, sizeof(Pixel) * static_cast<std::size_t>(to - from));
    }
  }
  if (top >= bottom) return {area_.x, area_.y, 0, 0};
  const int x = first_column_[static_cast<std::size_t>(left)];
  const int y = first_row_[static_cast<std::size_t>(top)];
  return {area_.x + x, area_.y + y, first_column_[static_cast<std::size_t>(right)] - x,
          first_row_[static_cast<std::size_t>(bottom)] - y};
}

// Plain shifts on locals (the row could alias the members), so the compiler
// can do several pixels at once.
const std::uint32_t* SurfaceBlit::Convert(const std::uint16_t* source, int first, int last) {
  const Channel red = red_, green = green_, blue = blue_;
  const std::uint32_t alpha = alpha_;
  std::uint32_t* const row = row_.data();
  for (int x = first; x < last; ++x) {
    const std::uint32_t p = source[x];
    const std::uint32_t r = p >> 11, g = p >> 5 & 0x3F, b = p & 0x1F;
    row[x] = (r << 3 | r >> 2) >> red.loss << red.shift |
             (g << 2 | g >> 4) >> green.loss << green.shift |
             (b << 3 | b >> 2) >> blue.loss << blue.shift | alpha;
  }
  return row;
}

// Area columns `from` to `to` (not included) of one area row.
template <typename Pixel, typename Texel>
void SurfaceBlit::Place(const Texel* row, Pixel* target, int from, int to) const {
  if (area_.w == width_) {
    for (int x = from; x < to; ++x) target[x] = static_cast<Pixel>(row[x]);
    return;
  }
  const int* const column = source_column_.data();
  for (int x = from; x < to; ++x) target[x] = static_cast<Pixel>(row[column[x]]);
}

}  // namespace platform
