#pragma once
// The pictures a Wayland window hands its compositor: XRGB8888 buffers in one
// piece of shared memory. A buffer is busy from its hand-over until the
// compositor releases it, so one is drawn while another is on screen. Each
// buffer keeps the part it lacks of the one drawn last, and is brought up to
// date by copying only that before it is drawn on again.
#include <wayland-client.h>

#include <array>
#include <cstddef>

#include "platform/window/screen_pixels.h"

namespace platform {

class ShmBuffers {
 public:
  // Black buffers; raises core::PlatformError when the memory cannot be had.
  ShmBuffers(wl_shm* shm, int width, int height);
  ~ShmBuffers();
  ShmBuffers(const ShmBuffers&) = delete;
  ShmBuffers& operator=(const ShmBuffers&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Pitch() const { return pitch_; }

  bool AnyFree() const;
  // The pixels of a buffer the compositor does not hold, holding what was
  // drawn last, to draw on; nullptr when all are held.
  void* Choose();
  // The chosen buffer was drawn on within `changed`: the others lack that.
  void Drawn(const PixelRect& changed);
  // The chosen buffer for the compositor, busy until it is released.
  wl_buffer* HandOver();

 private:
  struct Buffer {
    wl_buffer* buffer = nullptr;
    std::byte* pixels = nullptr;
    bool busy = false;
    PixelRect stale{};  // where it differs from the one drawn last
  };
  static constexpr int kCount = 2;
  static const wl_buffer_listener kListener;

  void CopyStale(Buffer& to, const Buffer& from) const;

  int width_, height_, pitch_;
  std::size_t bytes_;
  void* memory_ = nullptr;
  std::array<Buffer, kCount> buffers_{};
  Buffer* chosen_ = nullptr;
  Buffer* drawn_last_ = nullptr;
};

}  // namespace platform
