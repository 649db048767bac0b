#pragma once
// The pictures a Wayland window hands its compositor: XRGB8888 buffers in one
// piece of shared memory. A buffer is busy from its commit until the
// compositor releases it; one is drawn while another is on screen. The window
// draws on a canvas of the same size, and each buffer keeps the part of the
// canvas that changed since it was last brought up to date, so bringing it up
// to date copies only that.
#include <SDL.h>
#include <wayland-client.h>

#include <array>
#include <cstddef>

namespace platform {

class ShmBuffers {
 public:
  // Raises core::PlatformError when the shared memory cannot be had.
  ShmBuffers(wl_shm* shm, int width, int height);
  ~ShmBuffers();
  ShmBuffers(const ShmBuffers&) = delete;
  ShmBuffers& operator=(const ShmBuffers&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  bool AnyFree() const;
  // The canvas changed in `changed`: every buffer is behind by it.
  void CanvasChanged(const SDL_Rect& changed);
  // A buffer the compositor does not hold, brought up to date with `canvas`
  // (this size, XRGB8888) and marked busy; nothing when all are held.
  wl_buffer* TakeFree(const SDL_Surface& canvas);

 private:
  struct Buffer {
    wl_buffer* buffer = nullptr;
    std::byte* pixels = nullptr;
    bool busy = false;
    SDL_Rect stale{};  // where it differs from the canvas
  };
  static constexpr int kCount = 2;
  static const wl_buffer_listener kListener;

  int width_, height_, stride_;
  std::size_t bytes_;
  void* memory_ = nullptr;
  std::array<Buffer, kCount> buffers_{};
};

}  // namespace platform
