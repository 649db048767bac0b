#pragma once
// What the program does when its X window dies from outside: the connection
// breaks (the window killed, the X server ended) or the server refuses a
// request (the window destroyed, BadWindow). Xlib cannot go on after the
// first, and its own way out of both, exit() after several lines of its own,
// runs the static destructors, whose window teardown then waits for ever on
// the dead connection. These handlers say what happened, in one line on
// stderr headed by the program's name, and end the process at once with
// status 1.

namespace platform {

// Process-wide, as Xlib's handlers are; SDL's X11 connection is the only one.
void LeaveWhenTheXWindowDies();

}  // namespace platform
