/*
 * Turns the arguments of the keyboard, pointer and toplevel listeners into entries of one event
 * queue. Keys go through keyboard_, which Keymap sets up. A pointer move is scaled to window
 * pixels and remembered, because a Wayland button event has no position of its own and takes the
 * last one.
 */
#include "platform/window/wayland_input.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>

#include "core/errors.h"

namespace platform {
namespace {

// Linux's button codes as ButtonEvent numbers them; 0: a button of no number.
int ButtonNumberOf(std::uint32_t code) {
  switch (code) {
    case BTN_LEFT:
      return 1;
    case BTN_MIDDLE:
      return 2;
    case BTN_RIGHT:
      return 3;
    default:
      return 0;
  }
}

}  // namespace

void WaylandInput::Keymap(std::uint32_t format, int fd, std::uint32_t size) {
  // Size 0 must go here: mmap refuses an empty mapping, and size - 1 below would wrap round.
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || size == 0) return;
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (text == MAP_FAILED) throw core::PlatformError("mmap", std::strerror(errno));
  try {
    // The text ends with its terminating zero.
    keyboard_.UseKeymap(std::string_view(static_cast<const char*>(text), size - 1));
  } catch (...) {
    // No object owns the mapping, so both ways out unmap it.
    munmap(text, size);
    throw;
  }
  munmap(text, size);
}

void WaylandInput::Key(std::uint32_t key, std::uint32_t state, Clock::time_point now) {
  if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
    keyboard_.Press(key, now);
  } else {
    keyboard_.Release(key);
  }
}

void WaylandInput::PointerAt(wl_fixed_t x, wl_fixed_t y) {
  // Floor, not a bare cast, which would pull -0.5 up to pixel 0. At scale 1.5, 10.5 units is 15.75
  // and so pixel 15.
  pointer_x_ = static_cast<int>(std::floor(wl_fixed_to_double(x) * scale_));
  pointer_y_ = static_cast<int>(std::floor(wl_fixed_to_double(y) * scale_));
  queue_.push_back(MotionEvent{pointer_x_, pointer_y_});
}

void WaylandInput::Button(std::uint32_t button, std::uint32_t state) {
  queue_.push_back(ButtonEvent{ButtonNumberOf(button), state == WL_POINTER_BUTTON_STATE_PRESSED,
                               pointer_x_, pointer_y_});
}

// Only the vertical wheel counts, as on SDL's window.
void WaylandInput::Axis(std::uint32_t axis, wl_fixed_t value) {
  if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL) return;
  const int notches = wheel_.Take(value);
  if (notches != 0) queue_.push_back(WheelEvent{notches});
}

void WaylandInput::Close() { queue_.push_back(CloseEvent{}); }

}  // namespace platform
