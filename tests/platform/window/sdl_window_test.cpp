#include "platform/window/sdl_window.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "platform/window/sdl_key_map.h"
#include "platform/window/virtual_keys.h"

namespace platform {
namespace {

struct KeyCase {
  SDL_Keycode key;
  std::optional<std::int16_t> code;
};

class SdlKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(SdlKeys, MapToVirtualKeyCodes) { EXPECT_EQ(VirtualKeyOf(GetParam().key), GetParam().code); }

INSTANTIATE_TEST_SUITE_P(
    Keys, SdlKeys,
    testing::Values(KeyCase{SDLK_LEFT, VK_LEFT}, KeyCase{SDLK_RIGHT, VK_RIGHT},
                    KeyCase{SDLK_UP, VK_UP}, KeyCase{SDLK_DOWN, VK_DOWN},
                    KeyCase{SDLK_SPACE, VK_SPACE}, KeyCase{SDLK_ESCAPE, VK_ESCAPE},
                    KeyCase{SDLK_a, std::nullopt}, KeyCase{SDLK_RETURN, std::nullopt},
                    KeyCase{SDLK_KP_4, std::nullopt}, KeyCase{SDLK_LSHIFT, std::nullopt}));

TEST(SdlKeys, ModifiersBecomeShiftBits) {
  EXPECT_EQ(ShiftStateOf(KMOD_NONE), 0);
  EXPECT_EQ(ShiftStateOf(KMOD_RSHIFT), vbShiftMask);
  EXPECT_EQ(ShiftStateOf(KMOD_LCTRL | KMOD_RALT), vbCtrlMask | vbAltMask);
  EXPECT_EQ(ShiftStateOf(KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT | KMOD_NUM | KMOD_CAPS),
            vbShiftMask | vbCtrlMask | vbAltMask);
}

struct TextCase {
  std::string_view utf8;
  std::vector<char32_t> codes;
};

class Utf8Text : public testing::TestWithParam<TextCase> {};

TEST_P(Utf8Text, GivesItsCharactersOneByOne) {
  std::string_view text = GetParam().utf8;
  std::vector<char32_t> codes;
  while (!text.empty()) codes.push_back(TakeCodePoint(text));
  EXPECT_EQ(codes, GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Text,
    testing::Values(TextCase{" a", {0x20, 0x61}}, TextCase{"\xC3\xA9", {0xE9}},
                    TextCase{"\xE2\x82\xAC!", {0x20AC, 0x21}},
                    TextCase{"\xF0\x9F\x98\x80", {0x1F600}},
                    TextCase{"\xC3", {0xFFFD}},                        // cut short
                    TextCase{"\xE2\x82", {0xFFFD, 0xFFFD}},            // cut short
                    TextCase{"\xC0\xAF", {0xFFFD, 0xFFFD}},            // overlong
                    TextCase{"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
                    TextCase{"\xFFx", {0xFFFD, 0x78}}));

// Without a display the window cannot open; the error names the SDL call.
TEST(SdlWindow, WithoutADisplayRaisesAPlatformError) {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("DISPLAY", ":32767", 1);
  unsetenv("XAUTHORITY");
  try {
    SdlWindow window;
    FAIL() << "a window opened without a display";
  } catch (const core::PlatformError& error) {
    EXPECT_EQ(error.Operation(), "SDL_InitSubSystem(SDL_INIT_VIDEO)") << error.what();
    EXPECT_GT(std::string(error.what()).size(), error.Operation().size() + 2) << "no reason given";
  }
}

}  // namespace
}  // namespace platform
