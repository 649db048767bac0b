#pragma once
// The window's keyboard handlers and the key flags the frame loop reads.
#include <cstdint>

#include "platform/window/virtual_keys.h"

namespace marionette {

// True while the arrow is held; SpaceKey while a press waits to be acted on.
extern bool LeftKey, RightKey, UpKey, DownKey, SpaceKey;

// Every flag down, as before the first key event.
void ResetKeyFlags();

void KeyDown(std::int16_t key_code, std::int16_t shift);
void KeyUp(std::int16_t key_code, std::int16_t shift);
// Escape (character 27) ends the program through ShutDown.
void KeyPress(std::int16_t char_code);

}  // namespace marionette
