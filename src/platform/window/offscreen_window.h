#pragma once
// A window with no screen, for runs without a display: its clock is virtual,
// its key events come from a script and it keeps the picture of one frame.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/window/key_script.h"
#include "platform/window/window.h"

namespace platform {

// An RGB565 picture, rows packed without padding.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> pixels;
};

// Frames count from 1: frame f runs until the f-th Present. The program hands
// messages over twice per frame, once before its Present and once after it,
// so a hand-over that directly follows a Present still belongs to the frame
// just presented; the next one is the first hand-over of the new frame. At a
// frame's first hand-over the script's key-ups of that frame are delivered,
// then its key-downs.
class OffscreenWindow final : public Window {
 public:
  using FrameCallback = std::function<void(const Picture&)>;

  // Its clock advances by `frame_ms` at each Present; the picture of frame
  // `callback_frame` is kept and handed to `on_frame` after its Present.
  // Raises core::PlatformError on a frame time below 0 or a callback frame
  // below 1.
  OffscreenWindow(KeyScript script, std::int32_t frame_ms, std::int32_t callback_frame,
                  FrameCallback on_frame);

  // A virtual clock, reading 1000 ms until the first Present.
  void StartTickClock() override;
  void Present(const std::uint16_t* pixels, int width, int height, int pitch) override;

  const Picture& KeptPicture() const { return picture_; }
  std::int64_t PresentCount() const { return presents_; }

 private:
  // Each call is one hand-over; there is nothing to wait for.
  void TakeEvents(bool wait) override;
  void QueueFrame(std::int64_t frame);

  KeyScript script_;
  std::int32_t frame_ms_;
  std::int32_t callback_frame_;
  FrameCallback on_frame_;
  Picture picture_;
  std::int64_t presents_ = 0;
  std::int64_t delivered_frame_ = 0;  // the last frame whose script events went out
  bool just_presented_ = false;
};

}  // namespace platform
