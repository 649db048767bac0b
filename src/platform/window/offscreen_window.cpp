/*
 * Derives time and input from the count of Present calls: each one moves the virtual clock on and
 * raises presents_, from which TakeEvents works out whose script entries to queue. The picture of
 * one chosen frame is also copied and handed to the callback.
 */
#include "platform/window/offscreen_window.h"

#include <algorithm>
#include <utility>

#include "core/errors.h"
#include "platform/window/tick_clock.h"

namespace platform {
namespace {

constexpr std::int32_t kVirtualClockStart = 1000;

}  // namespace

OffscreenWindow::OffscreenWindow(KeyScript script, std::int32_t frame_ms,
                                 std::int32_t callback_frame, FrameCallback on_frame)
    : script_(std::move(script)),
      frame_ms_(frame_ms),
      callback_frame_(callback_frame),
      on_frame_(std::move(on_frame)) {
  if (frame_ms < 0) {
    throw core::PlatformError("OffscreenWindow",
                              "frame time " + std::to_string(frame_ms) + " ms is below 0");
  }
  if (callback_frame < 1) {
    throw core::PlatformError("OffscreenWindow",
                              "frame " + std::to_string(callback_frame) + " is below 1");
  }
}

void OffscreenWindow::StartTickClock() { UseVirtualTickClock(kVirtualClockStart); }

void OffscreenWindow::Present(const std::uint16_t* pixels, int width, int height, int pitch) {
  CheckPictureLayout(width, height, pitch);
  AdvanceVirtualTickClock(frame_ms_);
  ++presents_;
  just_presented_ = true;
  // The count already includes this frame, so a callback_frame_ of 1 keeps the first picture.
  if (presents_ != callback_frame_) return;
  // Only the frame asked for is kept: a copy of every frame would cost more
  // than drawing its text.
  picture_.width = width;
  picture_.height = height;
  picture_.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int row = 0; row < height; ++row) {
    // The pitch counts pixels, not bytes: with width 640 and pitch 704, row 2 is read from 1408
    // and packed at 1280.
    const std::uint16_t* source = pixels + static_cast<std::ptrdiff_t>(row) * pitch;
    std::copy(source, source + width,
              picture_.pixels.begin() + static_cast<std::ptrdiff_t>(row) * width);
  }
  if (on_frame_) on_frame_(picture_);
}

// With one Present done, the first call after it only clears the flag; the next sees frame 2 and
// queues it, and further calls before another Present find it delivered already.
void OffscreenWindow::TakeEvents(bool) {
  if (std::exchange(just_presented_, false)) return;
  const std::int64_t frame = presents_ + 1;
  if (frame == delivered_frame_) return;
  delivered_frame_ = frame;
  QueueFrame(frame);
}

void OffscreenWindow::QueueFrame(std::int64_t frame) {
  for (const ScriptedPress& press : script_) {
    // Widened before the + 1, which would overflow 32 bits for the largest last_frame.
    if (std::int64_t{press.last_frame} + 1 == frame) Events().push_back(KeyEvent{false, press.key_code});
  }
  for (const ScriptedPress& press : script_) {
    if (press.first_frame == frame) Events().push_back(KeyEvent{true, press.key_code});
  }
}

}  // namespace platform
