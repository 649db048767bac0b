#pragma once
// The key identifiers the window's key events carry: virtual-key codes, and
// the modifier bits of the `shift` argument.
#include <cstdint>

inline constexpr std::int16_t VK_TAB = 9;
inline constexpr std::int16_t VK_ESCAPE = 27;
inline constexpr std::int16_t VK_SPACE = 32;
inline constexpr std::int16_t VK_PRIOR = 33;  // Page Up
inline constexpr std::int16_t VK_NEXT = 34;   // Page Down
inline constexpr std::int16_t VK_HOME = 36;
inline constexpr std::int16_t VK_LEFT = 37;
inline constexpr std::int16_t VK_UP = 38;
inline constexpr std::int16_t VK_RIGHT = 39;
inline constexpr std::int16_t VK_DOWN = 40;
inline constexpr std::int16_t VK_F12 = 123;

inline constexpr std::int16_t vbShiftMask = 1;
inline constexpr std::int16_t vbCtrlMask = 2;
inline constexpr std::int16_t vbAltMask = 4;
