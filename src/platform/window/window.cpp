/*
 * Turns queued window events into calls on the program's handlers. DoEvents and WaitEvents both
 * have the window system fill the queue through TakeEvents, then DeliverPending empties it from
 * the front, and std::visit picks the Deliver overload for each event's type. An empty handler is
 * skipped, yet its event is still used up. Two helpers for presenting stand apart from the queue:
 * a layout check and a frame pacer.
 */
#include "platform/window/window.h"

#include <string>
#include <thread>
#include <utility>

#include "core/errors.h"
#include "platform/window/tick_clock.h"
#include "platform/window/virtual_keys.h"

namespace platform {
namespace {

// The largest value an std::int16_t holds, so the cast for KeyPress cannot turn negative: U+20AC
// passes as 8364, U+1F600 is dropped.
constexpr char32_t kLastCharCode = 0x7FFF;

std::int16_t ShiftStateOf(const Modifiers& modifiers) {
  std::int16_t shift = 0;
  if (modifiers.shift) shift |= vbShiftMask;
  if (modifiers.ctrl) shift |= vbCtrlMask;
  if (modifiers.alt) shift |= vbAltMask;
  return shift;
}

}  // namespace

void Window::StartTickClock() { StartRealTickClock(); }

void Window::DoEvents() {
  TakeEvents(false);
  DeliverPending();
}

// Events left pending by a handler that threw need no wait.
void Window::WaitEvents() {
  TakeEvents(events_.empty());
  DeliverPending();
}

// The queue is tested anew each round, so events queued by a handler during the hand-over go out
// in the same call.
void Window::DeliverPending() {
  while (!events_.empty()) {
    const WindowEvent event = std::move(events_.front());
    events_.pop_front();  // first: a handler that throws leaves only the rest pending
    std::visit([this](const auto& taken) { Deliver(taken); }, event);
  }
}

void Window::CheckPictureLayout(int width, int height, int pitch) {
  if (width < 1 || height < 1 || pitch < width) {
    throw core::PlatformError("Present", std::to_string(width) + " x " + std::to_string(height) +
                                             " pixels in rows of " + std::to_string(pitch) +
                                             " is no picture");
  }
}

// The time is read again after the sleep, so a late call shifts the schedule and is not caught up.
// With a period of 16 ms and a last return at 100, a call at 105 sleeps until 116; one at 130
// returns at once, and the next is due at 146.
void Window::HoldPace(Clock::duration period) {
  const auto due = last_paced_ + period;
  if (Clock::now() < due) std::this_thread::sleep_until(due);
  last_paced_ = Clock::now();
}

void Window::Deliver(const KeyEvent& event) const {
  const std::int16_t shift = ShiftStateOf(event.modifiers);
  if (!event.down) {
    if (handlers_.KeyUp) handlers_.KeyUp(event.key_code, shift);
    return;
  }
  if (handlers_.KeyDown) handlers_.KeyDown(event.key_code, shift);
  if (event.key_code == VK_ESCAPE) SendKeyPress(VK_ESCAPE);
}

void Window::Deliver(const TextEvent& event) const {
  if (event.code <= kLastCharCode) SendKeyPress(static_cast<std::int16_t>(event.code));
}

// Neither KeyDown nor KeyUp comes with it, unlike a real Escape key.
void Window::Deliver(const CloseEvent&) const { SendKeyPress(VK_ESCAPE); }

void Window::Deliver(const ButtonEvent& event) const {
  constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Middle, MouseButton::Right};
  // The range test must precede the table lookup below, since button numbers start at 1 and may
  // exceed 3.
  if (event.button < 1 || event.button > 3 || !handlers_.MouseButtonChange) return;
  handlers_.MouseButtonChange(kButtons[event.button - 1], event.down, event.x, event.y);
}

void Window::Deliver(const MotionEvent& event) const {
  if (handlers_.MouseMove) handlers_.MouseMove(event.x, event.y);
}

void Window::Deliver(const WheelEvent& event) const {
  if (handlers_.MouseWheel) handlers_.MouseWheel(event.notches);
}

void Window::Deliver(const ResizeEvent& event) const {
  if (handlers_.Resize) handlers_.Resize(event.width, event.height);
}

void Window::Deliver(const RepaintEvent&) const {
  if (handlers_.Repaint) handlers_.Repaint();
}

void Window::Deliver(const DropEvent& event) const {
  if (handlers_.FileDrop) handlers_.FileDrop(event.path);
}

void Window::SendKeyPress(std::int16_t char_code) const {
  if (handlers_.KeyPress) handlers_.KeyPress(char_code);
}

}  // namespace platform
