#pragma once
// How the program's window sits on the desktop, for every window system.
#include <string>

namespace platform {

struct WindowShape {
  std::string title = "Form1";
  bool full_screen = true;  // borderless over the whole screen, cursor hidden
  int width = 640;          // otherwise: a normal, resizable window of this first size
  int height = 480;
};

}  // namespace platform
