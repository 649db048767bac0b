#pragma once
// What window systems say, in one vocabulary: each window turns its native
// events into these, in the order they came, and Window applies the
// program's rules to them when it hands them over (window.h).
#include <cstdint>
#include <deque>
#include <string>
#include <variant>

namespace platform {

struct Modifiers {
  bool shift = false, ctrl = false, alt = false;
};

// A key the program knows (key_map.h) going down (auto-repeat: again) or up.
struct KeyEvent {
  bool down;
  std::int16_t key_code;  // virtual-key code
  Modifiers modifiers{};
};

// One character typed, as its Unicode code point.
struct TextEvent {
  char32_t code;
};

// The window manager asks the window to close.
struct CloseEvent {};

// Buttons numbered as X11 and SDL number them: 1 left, 2 middle, 3 right, more beyond.
struct ButtonEvent {
  int button;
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
  int width, height;  // pixels
};

// The window's picture was lost.
struct RepaintEvent {};

struct DropEvent {
  std::string path;
};

using WindowEvent = std::variant<KeyEvent, TextEvent, CloseEvent, ButtonEvent, MotionEvent,
                                 WheelEvent, ResizeEvent, RepaintEvent, DropEvent>;
using WindowEventQueue = std::deque<WindowEvent>;

}  // namespace platform
