#include "shell/keyboard.h"

#include "shell/shutdown.h"

namespace marionette {

bool LeftKey = false, RightKey = false, UpKey = false, DownKey = false, SpaceKey = false;

void ResetKeyFlags() { LeftKey = RightKey = UpKey = DownKey = SpaceKey = false; }

namespace {

// The flag of a key the program acts on, tested in this order; none for any other key.
bool* KeyFlag(std::int16_t key_code) {
  switch (key_code) {
    case VK_LEFT: return &LeftKey;
    case VK_RIGHT: return &RightKey;
    case VK_UP: return &UpKey;
    case VK_DOWN: return &DownKey;
    case VK_SPACE: return &SpaceKey;
    default: return nullptr;
  }
}

}  // namespace

void KeyDown(std::int16_t key_code, std::int16_t /*shift*/) {
  if (bool* flag = KeyFlag(key_code)) *flag = true;
}

void KeyUp(std::int16_t key_code, std::int16_t /*shift*/) {
  if (bool* flag = KeyFlag(key_code)) *flag = false;
}

void KeyPress(std::int16_t char_code) {
  if (char_code == VK_ESCAPE) ShutDown();
}

}  // namespace marionette
