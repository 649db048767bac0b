#pragma once
// The program's window: it shows the pictures flipped to it and hands its key
// events to the program's handlers, only when the program asks for them.
#include <cstdint>
#include <functional>

#include "platform/window/presenter.h"

namespace platform {

// The window's three key events. Any handler may be left empty; a handler may
// throw, which ends the hand-over and leaves the remaining messages pending.
struct WindowHandlers {
  std::function<void(std::int16_t key_code, std::int16_t shift)> KeyDown;
  std::function<void(std::int16_t key_code, std::int16_t shift)> KeyUp;
  std::function<void(std::int16_t char_code)> KeyPress;
};

class Window : public Presenter {
 public:
  void SetHandlers(WindowHandlers handlers) { handlers_ = std::move(handlers); }

  // Starts the tick clock for a new run: a window on a screen counts real
  // milliseconds from now.
  virtual void StartTickClock();

  // Hands every pending message to the handlers; events reach them only here.
  virtual void DoEvents() = 0;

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

 private:
  WindowHandlers handlers_;
};

}  // namespace platform
