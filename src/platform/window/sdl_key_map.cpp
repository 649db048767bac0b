/*
 * Translates SDL key symbols and modifier bits into the codes that SdlWindow::Dispatch puts in its
 * key events; for a key outside the table it gives nullopt, and Dispatch then sends neither a
 * key-down nor a key-up.
 */
#include "platform/window/sdl_key_map.h"

#include "platform/window/virtual_keys.h"

namespace platform {

std::optional<std::int16_t> VirtualKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_PAGEUP:
      return VK_PRIOR;
    case SDLK_PAGEDOWN:
      return VK_NEXT;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_F12:
      return VK_F12;
    default:
      return std::nullopt;
  }
}

std::int16_t ShiftStateOf(std::uint16_t modifiers) {
  std::int16_t shift = 0;
  // Each KMOD mask joins the left and right key's bits, so either side sets the flag.
  if (modifiers & KMOD_SHIFT) shift |= vbShiftMask;
  if (modifiers & KMOD_CTRL) shift |= vbCtrlMask;
  if (modifiers & KMOD_ALT) shift |= vbAltMask;
  return shift;
}

}  // namespace platform
