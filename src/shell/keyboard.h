#pragma once
// The window's keyboard handlers and the key flags the frame loop reads.
#include <cstdint>

namespace marionette {

// Virtual-key codes of the keys the program acts on.
constexpr std::int16_t VK_SPACE = 32;
constexpr std::int16_t VK_LEFT = 37;
constexpr std::int16_t VK_UP = 38;
constexpr std::int16_t VK_RIGHT = 39;
constexpr std::int16_t VK_DOWN = 40;
constexpr std::int16_t VK_ESCAPE = 27;

// True while the arrow is held; SpaceKey while a press waits to be acted on.
extern bool LeftKey, RightKey, UpKey, DownKey, SpaceKey;

void KeyDown(std::int16_t key_code, std::int16_t shift);
void KeyUp(std::int16_t key_code, std::int16_t shift);
// Escape (character 27) ends the program through ShutDown.
void KeyPress(std::int16_t char_code);

}  // namespace marionette
