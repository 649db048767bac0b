#pragma once
// The keys the program knows (arrows, Space, Escape, and the viewer's Tab,
// Page Up, Page Down, Home and F12) and their virtual-key codes, as SDL and
// xkbcommon name them: one table for every window system.
#include <cstdint>
#include <optional>

namespace platform {

// The virtual-key code of an SDL_Keycode; nothing for any other key.
std::optional<std::int16_t> VirtualKeyOfSdlKey(std::int32_t sdl_keycode);

// The virtual-key code of an xkb_keysym_t; nothing for any other key.
std::optional<std::int16_t> VirtualKeyOfKeysym(std::uint32_t keysym);

}  // namespace platform
