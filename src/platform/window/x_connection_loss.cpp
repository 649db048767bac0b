/*
 * Installs two Xlib handlers that both end in Leave, which writes one line and ends the process. A
 * broken connection has a fixed message, while a refused request is first put into words by
 * RefusalOf.
 */
#include "platform/window/x_connection_loss.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <errno.h>
#include <unistd.h>

#include <string>

namespace platform {
namespace {

// Nothing of the program may run now: it would use the dead window or connection.
[[noreturn]] void Leave(Display* display, const std::string& what) {
  const std::string line = std::string(program_invocation_short_name) + ": lost the display " +
                           DisplayString(display) + ": " + what + "\n";
  // Written straight to the descriptor because _exit flushes no stdio buffers; a failed write
  // changes nothing, as the process ends either way.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
  _exit(1);
}

int LeaveOnBrokenConnection(Display* display) {
  Leave(display, "the X connection broke (window killed or X server ended)");
}

std::string RefusalOf(const XErrorEvent& error) {
  switch (error.error_code) {
    // Drawing requests name a drawable, not a window, so a destroyed window can show up as either
    // code.
    case BadWindow:
    case BadDrawable:
      return "the window is gone (destroyed from outside)";
    case BadAlloc:
      return "the X server has no memory left for the window";
    default:
      return "the X server refused request " + std::to_string(error.request_code) +
             " with error " + std::to_string(error.error_code);
  }
}

int LeaveOnRefusal(Display* display, XErrorEvent* error) { Leave(display, RefusalOf(*error)); }

}  // namespace

void LeaveWhenTheXWindowDies() {
  XSetIOErrorHandler(LeaveOnBrokenConnection);
  XSetErrorHandler(LeaveOnRefusal);
}

}  // namespace platform
