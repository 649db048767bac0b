#pragma once
// The program's one way out. ShutDown releases the DirectX objects in a fixed
// order and ends the program at once: it raises ProgramEnd, which no handler
// of the program catches and main() turns into the exit status.
#include <exception>
#include <string>

namespace marionette {

// Not a core::Error, so no error handler of the program stops it on its way out.
struct ProgramEnd {
  int status = 0;
  std::string message;  // one line for stderr when status is not 0
};

// Escape or the window's close request: status 0.
[[noreturn]] void ShutDown();
// An error reached a handler: status 1 and the error's text.
[[noreturn]] void ShutDown(const std::exception& error);

}  // namespace marionette
