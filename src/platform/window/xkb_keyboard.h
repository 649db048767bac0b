#pragma once
// A keyboard whose key codes xkbcommon reads through a keymap, as on Wayland:
// keys become the window's key events and text, queued for the next hand-over.
// Wayland compositors send no auto-repeat: it is made here, at the rate and
// after the delay the compositor asks for, as repeated key-downs with their
// text, the way X11 sends them.
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/window/window_events.h"

namespace platform {

class XkbKeyboard {
 public:
  using Clock = std::chrono::steady_clock;

  explicit XkbKeyboard(WindowEventQueue& queue);

  // A keymap in xkbcommon's text format; raises core::PlatformError when it
  // does not compile. Keys before the first keymap are ignored.
  void UseKeymap(std::string_view text);
  void UpdateModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                       std::uint32_t group);
  // Repeats per second (0: none) and the delay before the first repeat.
  void SetRepeat(int rate, std::chrono::milliseconds delay);

  // An evdev key code, as Wayland sends them, pressed at `now` or released.
  void Press(std::uint32_t key, Clock::time_point now);
  void Release(std::uint32_t key);
  // The keyboard's focus is gone: nothing repeats until the next press.
  void StopRepeat() { repeating_ = 0; }

  // Queues the repeats of the held key due by `now`.
  void Repeat(Clock::time_point now);
  // When the held key repeats next; nothing when no key repeats.
  std::optional<Clock::time_point> NextRepeat() const;

 private:
  struct Free {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
  };

  void QueueKeyDown(xkb_keycode_t keycode);

  WindowEventQueue& queue_;
  std::unique_ptr<xkb_context, Free> context_;
  std::unique_ptr<xkb_keymap, Free> keymap_;
  std::unique_ptr<xkb_state, Free> state_;
  Clock::duration repeat_interval_ = std::chrono::milliseconds(40);
  Clock::duration repeat_delay_ = std::chrono::milliseconds(600);
  xkb_keycode_t repeating_ = 0;  // 0: no key repeats
  Clock::time_point next_repeat_{};
};

}  // namespace platform
