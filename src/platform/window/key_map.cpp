/*
 * Finds virtual-key codes by a linear search of one table; the two public functions differ only in
 * the column they hand to Find, as a pointer to member.
 */
#include "platform/window/key_map.h"

#include <SDL_keycode.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/window/virtual_keys.h"

namespace platform {
namespace {

struct KeyNames {
  std::int16_t virtual_key;
  SDL_Keycode sdl;       // SDLK_UNKNOWN: a keysym of its own for the same key
  std::uint32_t keysym;
};

constexpr KeyNames kKeys[] = {
    {VK_LEFT, SDLK_LEFT, XKB_KEY_Left},
    {VK_RIGHT, SDLK_RIGHT, XKB_KEY_Right},
    {VK_UP, SDLK_UP, XKB_KEY_Up},
    {VK_DOWN, SDLK_DOWN, XKB_KEY_Down},
    {VK_SPACE, SDLK_SPACE, XKB_KEY_space},
    {VK_ESCAPE, SDLK_ESCAPE, XKB_KEY_Escape},
    {VK_TAB, SDLK_TAB, XKB_KEY_Tab},
    {VK_TAB, SDLK_UNKNOWN, XKB_KEY_ISO_Left_Tab},  // Shift+Tab
    {VK_PRIOR, SDLK_PAGEUP, XKB_KEY_Page_Up},
    {VK_NEXT, SDLK_PAGEDOWN, XKB_KEY_Page_Down},
    {VK_HOME, SDLK_HOME, XKB_KEY_Home},
    {VK_F12, SDLK_F12, XKB_KEY_F12},
};

// Name is deduced from both arguments, so a caller's integer type must be exactly that of the
// column.
template <typename Name>
std::optional<std::int16_t> Find(Name KeyNames::*column, Name name) {
  // Without this, an SDL code of 0 would match the row for Shift+Tab, whose SDL column is also 0,
  // and come back as VK_TAB.
  if (name == 0) return std::nullopt;  // SDLK_UNKNOWN, XKB_KEY_NoSymbol
  for (const KeyNames& key : kKeys) {
    if (key.*column == name) return key.virtual_key;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::int16_t> VirtualKeyOfSdlKey(std::int32_t sdl_keycode) {
  return Find(&KeyNames::sdl, sdl_keycode);
}

std::optional<std::int16_t> VirtualKeyOfKeysym(std::uint32_t keysym) {
  return Find(&KeyNames::keysym, keysym);
}

}  // namespace platform
