/*
 * Translates xkbcommon's key symbols and modifier state into the codes that key events carry; both
 * functions only read what they are given and keep nothing.
 */
#include "platform/window/xkb_key_map.h"

#include "platform/window/virtual_keys.h"

namespace platform {

std::optional<std::int16_t> VirtualKeyOfKeysym(xkb_keysym_t keysym) {
  // Symbols are matched exactly, so a keypad arrow such as XKB_KEY_KP_Left has no virtual key
  // here.
  switch (keysym) {
    case XKB_KEY_Left:
      return VK_LEFT;
    case XKB_KEY_Right:
      return VK_RIGHT;
    case XKB_KEY_Up:
      return VK_UP;
    case XKB_KEY_Down:
      return VK_DOWN;
    case XKB_KEY_space:
      return VK_SPACE;
    case XKB_KEY_Escape:
      return VK_ESCAPE;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab:  // Shift+Tab
      return VK_TAB;
    case XKB_KEY_Page_Up:
      return VK_PRIOR;
    case XKB_KEY_Page_Down:
      return VK_NEXT;
    case XKB_KEY_Home:
      return VK_HOME;
    case XKB_KEY_F12:
      return VK_F12;
    default:
      return std::nullopt;
  }
}

std::int16_t ShiftStateOf(xkb_state* state) {
  const auto active = [state](const char* name) {
    // The call returns -1 for a modifier name the keymap lacks, so only a positive result counts
    // as active.
    return xkb_state_mod_name_is_active(state, name, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  std::int16_t shift = 0;
  if (active(XKB_MOD_NAME_SHIFT)) shift |= vbShiftMask;
  if (active(XKB_MOD_NAME_CTRL)) shift |= vbCtrlMask;
  if (active(XKB_MOD_NAME_ALT)) shift |= vbAltMask;
  return shift;
}

}  // namespace platform
