#pragma once
// The display a DirectDraw object and its surfaces share: the window system's
// presenter (none when headless), the cooperative level and the mode.
#include <cstdint>

#include "platform/window/presenter.h"

// A window handle: the presenter that shows the window's pictures.
using HWND = platform::Presenter*;

namespace platform {

struct Display {
  HWND window = nullptr;
  bool exclusive = false;
  bool mode_set = false;
  int width = 0, height = 0;
};

}  // namespace platform
