#pragma once
// How the program's window sits on the desktop, for every window system.
#include <string>

namespace platform {

struct WindowShape {
  std::string title = "Form1";
  bool full_screen = true;  // borderless over the whole screen, cursor hidden
  int width = 640;          // otherwise: a normal, resizable window of this first size,
  int height = 480;         // made smaller, with its aspect kept, where the desktop has less room,
  bool exact_size = false;  // unless this size is the user's own
};

struct WindowSize {
  int width, height;
};

// The shape's first size within a usable area of `bound_width` x
// `bound_height` (a side of 0 or less, or an exact size: no bound), with its
// aspect kept and never below 1 x 1.
WindowSize FirstSizeWithin(const WindowShape& shape, int bound_width, int bound_height);

}  // namespace platform
