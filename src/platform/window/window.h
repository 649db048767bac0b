#pragma once
// The program's window: it shows the pictures flipped to it and hands its
// events to the program's handlers, only when the program asks for them.
// Every window system only turns its native events into WindowEvents; the
// rules on them are written here, once for all.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/window/presenter.h"
#include "platform/window/window_events.h"

namespace platform {

enum class MouseButton { Left, Middle, Right };

// The window's events: the three key events, then the mouse, the window's
// size, dropped files and lost pictures (which the demo leaves empty). Any handler may be
// left empty; a handler may throw, which ends the hand-over and leaves the
// remaining messages pending. Mouse positions are the window's pixels from
// its top-left corner.
struct WindowHandlers {
  std::function<void(std::int16_t key_code, std::int16_t shift)> KeyDown{};
  std::function<void(std::int16_t key_code, std::int16_t shift)> KeyUp{};
  std::function<void(std::int16_t char_code)> KeyPress{};
  std::function<void(MouseButton button, bool down, int x, int y)> MouseButtonChange{};
  std::function<void(int x, int y)> MouseMove{};
  std::function<void(int notches)> MouseWheel{};  // positive away from the user
  std::function<void(int width, int height)> Resize{};  // the window's new size in pixels
  std::function<void(const std::string& path)> FileDrop{};
  std::function<void()> Repaint{};  // the window's picture was lost: present one again
};

class Window : public Presenter {
 public:
  void SetHandlers(WindowHandlers handlers) { handlers_ = std::move(handlers); }

  // Starts the tick clock for a new run: a window on a screen counts real
  // milliseconds from now.
  virtual void StartTickClock();

  // Hands every pending message to the handlers; events reach them only here:
  // keys as KeyDown / KeyUp with their virtual-key codes and Shift, Ctrl and
  // Alt as the `shift` bits (auto-repeat as repeated KeyDowns; Escape's
  // KeyDown followed by KeyPress(27), as it has no text), text as KeyPress
  // (characters beyond the 16-bit character codes dropped), the close request
  // as KeyPress(27), the left, middle and right buttons (no others).
  void DoEvents();
  // Sleeps until a message is pending, then hands over every pending one. A
  // window with nothing to wait for (offscreen) just hands over.
  void WaitEvents();

  // The window's pixels per pixel of the desktop's own sizes: 2 on an output
  // at scale 2, where Resize's pixel sizes are twice the desktop's. Text and
  // lines drawn this much larger look as large as elsewhere.
  virtual double PixelScale() const { return 1; }

 protected:
  using Clock = std::chrono::steady_clock;

  // Queues the window system's pending events (Events()); with `wait`, first
  // sleeps until there are some, where the window system can wait.
  virtual void TakeEvents(bool wait) = 0;
  WindowEventQueue& Events() { return events_; }

  // A picture for Present has at least one pixel and rows no shorter than its
  // width; anything else raises core::PlatformError.
  static void CheckPictureLayout(int width, int height, int pitch);
  // Returns no sooner than `period` after the last call returned, so that a
  // display without vsync, or a frame with nothing to show, does not spin.
  void HoldPace(Clock::duration period);

 private:
  void DeliverPending();
  void Deliver(const KeyEvent& event) const;
  void Deliver(const TextEvent& event) const;
  void Deliver(const CloseEvent& event) const;
  void Deliver(const ButtonEvent& event) const;
  void Deliver(const MotionEvent& event) const;
  void Deliver(const WheelEvent& event) const;
  void Deliver(const ResizeEvent& event) const;
  void Deliver(const RepaintEvent& event) const;
  void Deliver(const DropEvent& event) const;
  void SendKeyPress(std::int16_t char_code) const;

  WindowHandlers handlers_;
  WindowEventQueue events_;
  Clock::time_point last_paced_{};
};

}  // namespace platform
