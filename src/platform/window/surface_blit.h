#pragma once
// Puts RGB565 pictures on a screen's pixels in the screen's own layout:
// scaled to fit with the aspect kept (nearest texel), centred between black
// bars. The CPU does it all, with no renderer: SDL's window surface reaches the
// X server as one shared-memory image, a Wayland window's buffer is shared
// memory too. Only what changed from the picture before is drawn again (a
// walking character changes a small part). Large pictures are drawn by
// several threads (as many as MARIONETTE_THREADS asks for), each the bands
// of rows it owns (worker_pool.h).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/threads/worker_pool.h"
#include "platform/window/screen_pixels.h"

namespace platform {

// The largest rectangle of the picture's aspect that fits the screen, centred.
PixelRect LetterboxOf(int picture_width, int picture_height, int screen_width, int screen_height);

class SurfaceBlit {
 public:
  // Lays out pictures of this size on `target` and paints it all black; the
  // next Draw draws the whole picture. Allocates (and may start threads);
  // Draw does not.
  void Fit(const ScreenPixels& target, int width, int height);
  // True when `target` has the size, rows and layout last fitted (its pixels
  // may lie elsewhere: they are taken to hold what was drawn last).
  bool Fits(const ScreenPixels& target, int width, int height) const;

  // The picture, `pitch` pixels per row, of the size last fitted. Returns the
  // part of the target that changed (w and h 0 when nothing did).
  PixelRect Draw(const std::uint16_t* pixels, int pitch, const ScreenPixels& target);

 private:
  // What one thread draws: the picture rows of bands thread, thread + n, ...
  // (n threads), each converted in `row`, and the part of the picture that
  // changed there.
  struct alignas(64) Rows {
    int thread = 0, threads = 1;
    std::vector<std::uint32_t> row;  // one picture row in the target's layout
    int top = 0, bottom = 0, left = 0, right = 0;  // right and bottom after
  };
  void UseThreads();
  template <typename Pixel>
  void DrawRows(const std::uint16_t* pixels, int pitch, const ScreenPixels& target, Rows& rows);
  const std::uint32_t* Convert(const std::uint16_t* source, int first, int last, std::uint32_t* row) const;
  template <typename Pixel, typename Texel>
  void Place(const Texel* row, Pixel* target, int from, int to) const;

  int target_width_ = 0, target_height_ = 0, target_pitch_ = 0;
  PixelLayout layout_{};
  int width_ = 0, height_ = 0;
  PixelRect area_{};
  // The target's layout: each widened 8-bit channel loses the low bits its
  // mask lacks and moves to its place; alpha, where there is one, is opaque.
  struct Channel {
    int loss = 0, shift = 0;
  };
  static Channel ChannelOf(std::uint32_t mask);
  Channel red_, green_, blue_;
  std::uint32_t alpha_ = 0;
  bool same_format_ = false;
  std::vector<int> source_column_;  // per column of the area
  // Per picture column / row, the first column / row of the area showing it
  // (one more entry: the area's end).
  std::vector<int> first_column_, first_row_;
  std::vector<Rows> rows_;            // one per thread, each its share of the rows
  std::vector<std::uint16_t> shown_;  // the picture drawn last, rows packed
  bool draw_all_ = false;
  std::shared_ptr<WorkerPool> pool_;  // when more than one thread draws
};

}  // namespace platform
