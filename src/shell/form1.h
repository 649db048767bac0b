#pragma once
// The program's one window: the window system's window, with the keyboard
// handlers attached. Its handle is what the display binds to.
#include <memory>
#include <string>

#include "platform/window/window.h"

namespace marionette {

extern std::unique_ptr<platform::Window> Form1;
// The program's folder, where its six files lie.
extern std::string AppPath;

// Makes `window` the program's window (dropping the one before), attaches
// the keyboard handlers and starts the window's tick clock.
void AttachForm1(std::unique_ptr<platform::Window> window);

// Hands all pending window messages to their handlers.
void DoEvents();

}  // namespace marionette
