#pragma once
// Key events a window system has taken in but not yet handed to the program.
#include <cstdint>
#include <deque>

namespace platform {

struct KeyEvent {
  enum class Kind { kDown, kUp, kPress } kind;
  std::int16_t code;  // virtual-key code, or character code for kPress
  std::int16_t shift = 0;
};

using KeyEventQueue = std::deque<KeyEvent>;

}  // namespace platform
