/*
 * Sends one key under its two names through both lookups, the SDL one and the keysym one, and
 * wants the same virtual-key code from each. The cases share no state, so a failure points to one
 * row of the table.
 */
#include "platform/window/key_map.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <optional>

#include "platform/window/virtual_keys.h"

namespace platform {
namespace {

// A key as SDL and xkbcommon name it, and its virtual-key code (none: the
// program does not know it).
struct KeyCase {
  SDL_Keycode sdl;
  std::uint32_t keysym;
  std::optional<std::int16_t> code;
};

class KeyMap : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyMap, BothNamesGiveTheSameVirtualKey) {
  // An empty code equals only an empty result, so a key meant to be unknown fails here if a lookup
  // gives it a number.
  EXPECT_EQ(VirtualKeyOfSdlKey(GetParam().sdl), GetParam().code);
  EXPECT_EQ(VirtualKeyOfKeysym(GetParam().keysym), GetParam().code);
}

// Tab has two rows because xkb usually reports Shift+Tab as the separate keysym ISO_Left_Tab,
// while SDL keeps SDLK_TAB and tells of Shift in the modifiers.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMap,
    testing::Values(KeyCase{SDLK_LEFT, XKB_KEY_Left, VK_LEFT},
                    KeyCase{SDLK_RIGHT, XKB_KEY_Right, VK_RIGHT},
                    KeyCase{SDLK_UP, XKB_KEY_Up, VK_UP}, KeyCase{SDLK_DOWN, XKB_KEY_Down, VK_DOWN},
                    KeyCase{SDLK_SPACE, XKB_KEY_space, VK_SPACE},
                    KeyCase{SDLK_ESCAPE, XKB_KEY_Escape, VK_ESCAPE},
                    KeyCase{SDLK_TAB, XKB_KEY_Tab, VK_TAB},
                    KeyCase{SDLK_TAB, XKB_KEY_ISO_Left_Tab, VK_TAB},
                    KeyCase{SDLK_HOME, XKB_KEY_Home, VK_HOME},
                    KeyCase{SDLK_PAGEUP, XKB_KEY_Page_Up, VK_PRIOR},
                    KeyCase{SDLK_PAGEDOWN, XKB_KEY_Page_Down, VK_NEXT},
                    KeyCase{SDLK_F12, XKB_KEY_F12, VK_F12},
                    KeyCase{SDLK_a, XKB_KEY_a, std::nullopt},
                    KeyCase{SDLK_RETURN, XKB_KEY_Return, std::nullopt},
                    KeyCase{SDLK_KP_4, XKB_KEY_KP_4, std::nullopt},
                    KeyCase{SDLK_LSHIFT, XKB_KEY_Shift_L, std::nullopt},
                    KeyCase{SDLK_UNKNOWN, XKB_KEY_NoSymbol, std::nullopt}));

}  // namespace
}  // namespace platform
