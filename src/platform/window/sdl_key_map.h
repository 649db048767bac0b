#pragma once
// How SDL's keyboard events become the window's key events.
#include <SDL_keyboard.h>

#include <cstdint>
#include <optional>

namespace platform {

// The virtual-key code of the keys the program knows (arrows, Space, Escape);
// nothing for any other key.
std::optional<std::int16_t> VirtualKeyOf(SDL_Keycode key);

// SDL's modifier state as the `shift` bits of the key events.
std::int16_t ShiftStateOf(std::uint16_t modifiers);

}  // namespace platform
