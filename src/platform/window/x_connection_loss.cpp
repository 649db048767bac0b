#include "platform/window/x_connection_loss.h"

#include <X11/Xlib.h>
#include <errno.h>
#include <unistd.h>

#include <string>

namespace platform {
namespace {

int LeaveOnBrokenConnection(Display* display) {
  const std::string line = std::string(program_invocation_short_name) + ": lost the display " +
                           DisplayString(display) +
                           ": the X connection broke (window killed or X server ended)\n";
  // Nothing of the program may run now: it would use the dead connection.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
  _exit(1);
}

}  // namespace

void LeaveWhenTheXConnectionBreaks() { XSetIOErrorHandler(LeaveOnBrokenConnection); }

}  // namespace platform
