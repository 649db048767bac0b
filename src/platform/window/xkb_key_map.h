#pragma once
// How xkbcommon's key symbols and modifiers become the window's key events.
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <optional>

namespace platform {

// The virtual-key code of the keys the program knows (arrows, Space, Escape);
// nothing for any other key.
std::optional<std::int16_t> VirtualKeyOfKeysym(xkb_keysym_t keysym);

// The effective Shift, Ctrl and Alt of `state` as the `shift` bits of the key events.
std::int16_t ShiftStateOf(xkb_state* state);

}  // namespace platform
