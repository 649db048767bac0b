#pragma once
// The program's window: it shows the pictures flipped to it and hands its key
// events to the program's handlers, only when the program asks for them.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/window/presenter.h"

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

  // Hands every pending message to the handlers; events reach them only here.
  virtual void DoEvents() = 0;
  // Sleeps until a message is pending, then hands over every pending one. A
  // window with nothing to wait for (offscreen) just hands over.
  virtual void WaitEvents() { DoEvents(); }

 protected:
  // A picture for Present has at least one pixel and rows no shorter than its
  // width; anything else raises core::PlatformError.
  static void CheckPictureLayout(int width, int height, int pitch);

  void SendKeyDown(std::int16_t key_code, std::int16_t shift) const {
    if (handlers_.KeyDown) handlers_.KeyDown(key_code, shift);
  }
  void SendKeyUp(std::int16_t key_code, std::int16_t shift) const {
    if (handlers_.KeyUp) handlers_.KeyUp(key_code, shift);
  }
  void SendKeyPress(std::int16_t char_code) const {
    if (handlers_.KeyPress) handlers_.KeyPress(char_code);
  }
  void SendMouseButton(MouseButton button, bool down, int x, int y) const {
    if (handlers_.MouseButtonChange) handlers_.MouseButtonChange(button, down, x, y);
  }
  void SendMouseMove(int x, int y) const {
    if (handlers_.MouseMove) handlers_.MouseMove(x, y);
  }
  void SendMouseWheel(int notches) const {
    if (handlers_.MouseWheel) handlers_.MouseWheel(notches);
  }
  void SendResize(int width, int height) const {
    if (handlers_.Resize) handlers_.Resize(width, height);
  }
  void SendFileDrop(const std::string& path) const {
    if (handlers_.FileDrop) handlers_.FileDrop(path);
  }
  void SendRepaint() const {
    if (handlers_.Repaint) handlers_.Repaint();
  }

 private:
  WindowHandlers handlers_;
};

}  // namespace platform
