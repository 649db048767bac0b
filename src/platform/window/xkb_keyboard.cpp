/*
 * Turns raw key codes into key and text events on a queue held by reference, which must outlive
 * the keyboard. The keymap, modifiers and repeat rate are passed in as they change, and
 * xkbcommon's state gives each key its symbol and text from them. Press queues the first key-down
 * and arms at most one repeating key. No timer runs here: the caller has to call Repeat once the
 * time from NextRepeat has come.
 */
#include "platform/window/xkb_keyboard.h"

#include <string>

#include "core/errors.h"
#include "platform/window/key_map.h"

namespace platform {
namespace {

// Wayland's key codes are evdev's; xkbcommon counts from 8, as X11 does.
constexpr xkb_keycode_t KeycodeOf(std::uint32_t key) { return key + 8; }

// xkbcommon gives control characters for keys that type nothing (Return,
// Escape, Delete, Ctrl+letters); SDL gives no text for them.
bool IsText(std::uint32_t code) { return code >= 0x20 && code != 0x7F; }

Modifiers ModifiersOf(xkb_state* state) {
  const auto active = [state](const char* name) {
    // The result is -1 for a modifier name the keymap lacks, so the test is for more than 0, not
    // for nonzero.
    return xkb_state_mod_name_is_active(state, name, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  return {active(XKB_MOD_NAME_SHIFT), active(XKB_MOD_NAME_CTRL), active(XKB_MOD_NAME_ALT)};
}

}  // namespace

XkbKeyboard::XkbKeyboard(WindowEventQueue& queue)
    : queue_(queue), context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
  if (!context_) throw core::PlatformError("xkb_context_new", "no keyboard context");
}

// Builds the new keymap and state completely before replacing the old pair, so a failure leaves
// the keyboard as it was. The fresh state has no modifiers active until the next UpdateModifiers,
// and a held key stops repeating because its code may now mean another key.
void XkbKeyboard::UseKeymap(std::string_view text) {
  std::unique_ptr<xkb_keymap, Free> keymap(
      xkb_keymap_new_from_buffer(context_.get(), text.data(), text.size(),
                                 XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
  if (!keymap)
    throw core::PlatformError("xkb_keymap_new_from_buffer", "the keymap does not compile");
  std::unique_ptr<xkb_state, Free> state(xkb_state_new(keymap.get()));
  if (!state) throw core::PlatformError("xkb_state_new", "no keyboard state");
  keymap_ = std::move(keymap);
  state_ = std::move(state);
  repeating_ = 0;
}

void XkbKeyboard::UpdateModifiers(std::uint32_t depressed, std::uint32_t latched,
                                  std::uint32_t locked, std::uint32_t group) {
  if (state_) xkb_state_update_mask(state_.get(), depressed, latched, locked, 0, 0, group);
}

void XkbKeyboard::SetRepeat(int rate, std::chrono::milliseconds delay) {
  // A rate of 25 gives 40 ms between repeats. A zero interval stands for no repeat and keeps Press
  // from arming a key, on which the loop in Repeat would never end.
  repeat_interval_ = rate > 0 ? Clock::duration(std::chrono::seconds(1)) / rate : Clock::duration{};
  repeat_delay_ = delay;
  if (rate <= 0) repeating_ = 0;
}

void XkbKeyboard::Press(std::uint32_t key, Clock::time_point now) {
  if (!state_) return;
  const xkb_keycode_t keycode = KeycodeOf(key);
  QueueKeyDown(keycode);
  // The latest repeating key takes over from the one before; a key the keymap marks as not
  // repeating, as Shift usually is, leaves the earlier one going.
  if (repeat_interval_ > Clock::duration{} && xkb_keymap_key_repeats(keymap_.get(), keycode)) {
    repeating_ = keycode;
    next_repeat_ = now + repeat_delay_;
  }
}

void XkbKeyboard::Release(std::uint32_t key) {
  if (!state_) return;
  const xkb_keycode_t keycode = KeycodeOf(key);
  // Letting go of any other key does not stop the repeat.
  if (keycode == repeating_) repeating_ = 0;
  if (const auto code = VirtualKeyOfKeysym(xkb_state_key_get_one_sym(state_.get(), keycode))) {
    queue_.push_back(KeyEvent{false, *code, ModifiersOf(state_.get())});
  }
}

void XkbKeyboard::Repeat(Clock::time_point now) {
  while (repeating_ != 0 && next_repeat_ <= now) {
    QueueKeyDown(repeating_);
    // Counts on from the due time, not from `now`, so late calls lose no repeats: with 40 ms steps
    // and a repeat due at 600, a call at 690 queues those of 600, 640 and 680 and leaves 720 next.
    next_repeat_ += repeat_interval_;
  }
}

std::optional<XkbKeyboard::Clock::time_point> XkbKeyboard::NextRepeat() const {
  if (repeating_ == 0) return std::nullopt;
  return next_repeat_;
}

// Queues up to two events, the key before its text; Space gives both, a letter only text. The
// symbol, text and modifiers are read at each call, so a repeat follows a Shift pressed meanwhile.
void XkbKeyboard::QueueKeyDown(xkb_keycode_t keycode) {
  if (const auto code = VirtualKeyOfKeysym(xkb_state_key_get_one_sym(state_.get(), keycode))) {
    queue_.push_back(KeyEvent{true, *code, ModifiersOf(state_.get())});
  }
  const std::uint32_t text = xkb_state_key_get_utf32(state_.get(), keycode);
  if (IsText(text)) queue_.push_back(TextEvent{text});
}

}  // namespace platform
