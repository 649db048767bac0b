#pragma once
// Events a window system has taken in but not yet handed to the program, in
// the order they came.
#include <cstdint>
#include <deque>
#include <string>
#include <variant>

#include "platform/window/window.h"

namespace platform {

struct KeyEvent {
  enum class Kind { kDown, kUp, kPress } kind;
  std::int16_t code;  // virtual-key code, or character code for kPress
  std::int16_t shift = 0;
};

struct ButtonEvent {
  MouseButton button;
  bool down;
  int x, y;
};

struct MotionEvent {
  int x, y;
};

struct WheelEvent {
  int notches;  // positive away from the user
};

struct ResizeEvent {
  int width, height;
};

struct RepaintEvent {};

struct DropEvent {
  std::string path;
};

using WindowEvent = std::variant<KeyEvent, ButtonEvent, MotionEvent, WheelEvent, ResizeEvent,
                                 RepaintEvent, DropEvent>;
using WindowEventQueue = std::deque<WindowEvent>;

}  // namespace platform
