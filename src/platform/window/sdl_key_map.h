#pragma once
// How SDL's keyboard events become the window's key events.
#include <SDL_keyboard.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// The virtual-key code of the keys the program knows (arrows, Space, Escape);
// nothing for any other key.
std::optional<std::int16_t> VirtualKeyOf(SDL_Keycode key);

// SDL's modifier state as the `shift` bits of the key events.
std::int16_t ShiftStateOf(std::uint16_t modifiers);

// Takes the next character off the front of UTF-8 text; a malformed sequence
// gives U+FFFD and skips one byte. `text` must not be empty.
char32_t TakeCodePoint(std::string_view& text);

}  // namespace platform
