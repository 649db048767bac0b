/*
 * Draws RGB565 pictures on to a target of 2- or 4-byte pixels, scaled with their aspect kept,
 * writing only what changed since the last Draw. Fit builds the scaling tables, channel shifts and
 * per-thread state for one pair of sizes and paints the target black. Draw then compares each
 * picture row with its copy in shown_, converts and places the differing span, and returns the
 * target rectangle it covers. Fit must run before the first Draw and again whenever Fits says no.
 * As unchanged pixels are skipped, the target must still hold what the previous Draw left.
 */
#include "platform/window/surface_blit.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "platform/threads/thread_choice.h"

namespace platform {
namespace {

// Nearest texel to the centre of each of `count` targets over `source` texels.
std::vector<int> NearestOf(int count, int source) {
  std::vector<int> nearest(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Target i has its centre at (2i + 1) / 2, so doubling both sides keeps the sum in integers.
    // Four targets over 2 texels give 0, 0, 1, 1; two targets over 4 texels give 1, 3.
    nearest[static_cast<std::size_t>(i)] =
        static_cast<int>((std::int64_t{2} * i + 1) * source / (std::int64_t{2} * count));
  }
  return nearest;
}

// For each of `source` texels and one past them, the first of the targets
// (given their nearest texels, in order) that shows it or a later one.
std::vector<int> FirstTargetsOf(const std::vector<int>& nearest, int source) {
  const int count = static_cast<int>(nearest.size());
  // Entries start at `count`, which is what the one past the last texel keeps. Nearest texels 0,
  // 0, 1, 1 give 0, 2, 4, so texel 0 covers targets 0 and 1. Nearest texels 1, 3 over 4 give 0, 0,
  // 1, 1, 2: equal neighbours mark a texel that no target shows.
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
  // The closing loop has no bound of its own and relies on the rows differing, which DrawRows has
  // checked with memcmp. For 10 pixels differing only at 5, the block at 0 agrees, the one at 4
  // does not, and the result is 5.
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
  // Works backwards in the same way: with 10 pixels differing only at 5, the block 6 to 9 agrees
  // and the result is 6, one past the difference.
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

std::uint8_t* RowOf(const ScreenPixels& target, int y) {
  // The pitch is in bytes, so the step is taken before any cast to a pixel type.
  return static_cast<std::uint8_t*>(target.pixels) + std::ptrdiff_t{y} * target.pitch;
}

bool SameLayout(const PixelLayout& a, const PixelLayout& b) {
  return a.bytes_per_pixel == b.bytes_per_pixel && a.red_mask == b.red_mask &&
         a.green_mask == b.green_mask && a.blue_mask == b.blue_mask &&
         a.alpha_mask == b.alpha_mask;
}

template <typename Pixel>
void PaintBlack(const ScreenPixels& target, Pixel black) {
  for (int y = 0; y < target.height; ++y) {
    auto* row = reinterpret_cast<Pixel*>(RowOf(target, y));
    std::fill(row, row + target.width, black);
  }
}

}  // namespace

PixelRect LetterboxOf(int picture_width, int picture_height, int screen_width, int screen_height) {
  // Cross products compare the two aspects without rounding. A 640x480 picture on 1920x1080 gives
  // 921600 across and 691200 down, so the height is the limit: the width becomes 691200 / 480 =
  // 1440, with bars of 240 on each side.
  const std::int64_t across = std::int64_t{screen_width} * picture_height;
  const std::int64_t down = std::int64_t{screen_height} * picture_width;
  const int width = across <= down ? screen_width : static_cast<int>(down / picture_height);
  const int height = across <= down ? static_cast<int>(across / picture_width) : screen_height;
  return {(screen_width - width) / 2, (screen_height - height) / 2, width, height};
}

void SurfaceBlit::Fit(const ScreenPixels& target, int width, int height) {
  const PixelLayout& layout = target.layout;
  if (layout.bytes_per_pixel != 2 && layout.bytes_per_pixel != 4) {
    throw core::PlatformError("SurfaceBlit::Fit", "cannot write pixels of " +
                                                      std::to_string(layout.bytes_per_pixel) +
                                                      " bytes");
  }
  target_width_ = target.width;
  target_height_ = target.height;
  target_pitch_ = target.pitch;
  layout_ = layout;
  width_ = width;
  height_ = height;
  area_ = LetterboxOf(width, height, target.width, target.height);
  red_ = ChannelOf(layout.red_mask);
  green_ = ChannelOf(layout.green_mask);
  blue_ = ChannelOf(layout.blue_mask);
  alpha_ = layout.alpha_mask;
  same_format_ = SameLayout(layout, kRgb565);
  source_column_ = NearestOf(area_.w, width);
  first_column_ = FirstTargetsOf(source_column_, width);
  first_row_ = FirstTargetsOf(NearestOf(area_.h, height), height);
  UseThreads();
  // What the zeros say does not matter, since draw_all_ makes the next Draw take every row in
  // full.
  shown_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  draw_all_ = true;
  if (layout.bytes_per_pixel == 2) {
    PaintBlack(target, static_cast<std::uint16_t>(alpha_));
  } else {
    PaintBlack(target, alpha_);
  }
}

// Channels wider than 8 bits keep the 8 high ones (their low bits stay 0).
SurfaceBlit::Channel SurfaceBlit::ChannelOf(std::uint32_t mask) {
  // The 6-bit green mask 0x7E0 gives loss 2 and shift 5. A 10-bit mask 0x3FF00000 gives loss 0 and
  // shift 22, which puts 8 bits at the top of the channel.
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  return bits <= 8 ? Channel{8 - bits, shift} : Channel{0, shift + bits - 8};
}

bool SurfaceBlit::Fits(const ScreenPixels& target, int width, int height) const {
  // The address of the pixels is not compared; a caller whose target moves to other memory has to
  // notice that itself, as SdlWindow does with blit_surface_.
  return target.width == target_width_ && target.height == target_height_ &&
         target.pitch == target_pitch_ && SameLayout(target.layout, layout_) &&
         width == width_ && height == height_;
}

void SurfaceBlit::UseThreads() {
  const ThreadChoice choice = ThreadsFromEnvironment();
  const bool threaded = choice.threads > 1 && std::int64_t{width_} * height_ >= choice.threaded_pixels;
  const int threads = threaded ? choice.threads : 1;
  pool_ = threads > 1 ? SharedWorkerPool(threads) : nullptr;
  // Each thread has its own conversion row and its own bounds, so threads share no scratch memory
  // while drawing.
  rows_.assign(static_cast<std::size_t>(threads), Rows{});
  for (int i = 0; i < threads; ++i) {
    Rows& rows = rows_[static_cast<std::size_t>(i)];
    rows.thread = i;
    rows.threads = threads;
    rows.row.assign(static_cast<std::size_t>(width_), 0);
  }
}

PixelRect SurfaceBlit::Draw(const std::uint16_t* pixels, int pitch, const ScreenPixels& target) {
  auto draw = [&](int thread) {
    Rows& rows = rows_[static_cast<std::size_t>(thread)];
    if (layout_.bytes_per_pixel == 2) {
      DrawRows<std::uint16_t>(pixels, pitch, target, rows);
    } else {
      DrawRows<std::uint32_t>(pixels, pitch, target, rows);
    }
  };
  if (pool_) {
    pool_->Run(draw);
  } else {
    draw(0);
  }
  draw_all_ = false;
  // The bounds start inside out, so the first thread with a change sets them and a thread without
  // one is skipped below.
  int top = height_, bottom = 0, left = width_, right = 0;  // picture pixels, right/bottom after
  for (const Rows& rows : rows_) {
    if (rows.top >= rows.bottom) continue;
    top = std::min(top, rows.top);
    bottom = std::max(bottom, rows.bottom);
    left = std::min(left, rows.left);
    right = std::max(right, rows.right);
  }
  if (top >= bottom) return {area_.x, area_.y, 0, 0};
  // The tables turn picture bounds into area bounds. Since right and bottom are one past the
  // change, they may index the extra last entry. With a picture doubled in size, changed columns 3
  // to 5 (5 not included) become area columns 6 to 10.
  const int x = first_column_[static_cast<std::size_t>(left)];
  const int y = first_row_[static_cast<std::size_t>(top)];
  return {area_.x + x, area_.y + y, first_column_[static_cast<std::size_t>(right)] - x,
          first_row_[static_cast<std::size_t>(bottom)] - y};
}

// The picture rows of this thread's bands that differ from the ones shown
// are converted once and placed on the first area row showing them, then
// copied to the others; the changed part spans the first to the last changed
// row and, across, the first to the last changed pixel of any row.
template <typename Pixel>
void SurfaceBlit::DrawRows(const std::uint16_t* pixels, int pitch, const ScreenPixels& view, Rows& rows) {
  const ScreenPixels target = view;  // a copy no store of a pixel can alias
  const std::size_t row_bytes = sizeof(std::uint16_t) * static_cast<std::size_t>(width_);
  int top = height_, bottom = 0, left = width_, right = 0;  // picture pixels, right/bottom after
  // Bands are dealt out in turn: with 2 threads, one takes bands 0, 2, 4 and the other 1, 3, 5.
  // Different picture rows own different target rows, so the threads never write the same one.
  const int step = rows.threads * kBandRows;
  for (int band = rows.thread * kBandRows; band < height_; band += step) {
    for (int y = band; y < std::min(band + kBandRows, height_); ++y) {
      const std::uint16_t* source = pixels + std::ptrdiff_t{y} * pitch;
      std::uint16_t* shown = shown_.data() + std::ptrdiff_t{y} * width_;
      if (!draw_all_ && std::memcmp(source, shown, row_bytes) == 0) continue;
      const int first = draw_all_ ? 0 : FirstDifference(source, shown, width_);
      const int last = draw_all_ ? width_ : EndOfDifference(source, shown, width_);
      // Must follow the search for both ends: copied earlier, the rows would be equal and the
      // search would have nothing to stop at.
      std::memcpy(shown, source, row_bytes);
      top = std::min(top, y);
      bottom = y + 1;
      left = std::min(left, first);
      right = std::max(right, last);
      const std::uint32_t* row = same_format_ ? nullptr : Convert(source, first, last, rows.row.data());
      const int from = first_column_[static_cast<std::size_t>(first)];
      const int to = first_column_[static_cast<std::size_t>(last)];
      const int target_top = first_row_[static_cast<std::size_t>(y)];
      const int target_bottom = first_row_[static_cast<std::size_t>(y) + 1];
      // When the picture is shrunk some rows are shown nowhere; shown_ has still been updated, so
      // the row is not taken as changed next time.
      if (target_top == target_bottom) continue;
      auto* placed = reinterpret_cast<Pixel*>(RowOf(target, area_.y + target_top)) + area_.x;
      if (row == nullptr) {
        Place(source, placed, from, to);
      } else {
        Place(row, placed, from, to);
      }
      for (int target_y = target_top + 1; target_y < target_bottom; ++target_y) {
        auto* copy = reinterpret_cast<Pixel*>(RowOf(target, area_.y + target_y)) + area_.x;
        std::memcpy(copy + from, placed + from, sizeof(Pixel) * static_cast<std::size_t>(to - from));
      }
    }
  }
  rows.top = top;
  rows.bottom = bottom;
  rows.left = left;
  rows.right = right;
}

// Plain shifts on locals (the row could alias the members), so the compiler
// can do several pixels at once.
const std::uint32_t* SurfaceBlit::Convert(const std::uint16_t* source, int first, int last,
                                          std::uint32_t* const row) const {
  const Channel red = red_, green = green_, blue = blue_;
  const std::uint32_t alpha = alpha_;
  for (int x = first; x < last; ++x) {
    const std::uint32_t p = source[x];
    const std::uint32_t r = p >> 11, g = p >> 5 & 0x3F, b = p & 0x1F;
    // Repeating a channel's high bits below it stretches it to the full 8-bit range: 31 becomes
    // 248 | 7 = 255 and 16 becomes 128 | 4 = 132. The loss then drops the bits the target has no
    // room for.
    row[x] = (r << 3 | r >> 2) >> red.loss << red.shift |
             (g << 2 | g >> 4) >> green.loss << green.shift |
             (b << 3 | b >> 2) >> blue.loss << blue.shift | alpha;
  }
  return row;
}

// Area columns `from` to `to` (not included) of one area row.
template <typename Pixel, typename Texel>
void SurfaceBlit::Place(const Texel* row, Pixel* target, int from, int to) const {
  // At equal widths the column table would map each column to itself, so the lookup is skipped.
  if (area_.w == width_) {
    for (int x = from; x < to; ++x) target[x] = static_cast<Pixel>(row[x]);
    return;
  }
  const int* const column = source_column_.data();
  for (int x = from; x < to; ++x) target[x] = static_cast<Pixel>(row[column[x]]);
}

}  // namespace platform
