#pragma once
// What a Wayland seat and toplevel say, turned into WindowEvents without a
// connection of its own: the window's listeners hand their arguments here.
// Keys through xkbcommon (xkb_keyboard.h), pointer positions in surface
// coordinates, buttons as Linux's codes, wheel turns as wl_fixed_t axis values.
#include <wayland-client.h>

#include <cstdint>
#include <optional>

#include "platform/window/wheel_notches.h"
#include "platform/window/window_events.h"
#include "platform/window/xkb_keyboard.h"

namespace platform {

class WaylandInput {
 public:
  using Clock = XkbKeyboard::Clock;

  explicit WaylandInput(WindowEventQueue& queue) : queue_(queue), keyboard_(queue) {}

  // wl_keyboard's events. The keymap's file is the caller's to close.
  void Keymap(std::uint32_t format, int fd, std::uint32_t size);
  void Key(std::uint32_t key, std::uint32_t state, Clock::time_point now);
  void Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                 std::uint32_t group) {
    keyboard_.UpdateModifiers(depressed, latched, locked, group);
  }
  void RepeatInfo(std::int32_t rate, std::int32_t delay) {
    keyboard_.SetRepeat(rate, std::chrono::milliseconds(delay));
  }
  void KeyboardLeft() { keyboard_.StopRepeat(); }
  XkbKeyboard& Keyboard() { return keyboard_; }

  // wl_pointer's events, at surface coordinates; a surface unit is `scale`
  // pixels of the window.
  void PointerAt(wl_fixed_t x, wl_fixed_t y);
  void Button(std::uint32_t button, std::uint32_t state);
  void Axis(std::uint32_t axis, wl_fixed_t value);
  void SetScale(double scale) { scale_ = scale; }

  // xdg_toplevel's close.
  void Close();

 private:
  WindowEventQueue& queue_;
  XkbKeyboard keyboard_;
  WheelNotches wheel_;
  double scale_ = 1;
  int pointer_x_ = 0, pointer_y_ = 0;
};

}  // namespace platform
