#pragma once
// What the program does when its X connection breaks (the window killed, the X
// server ended): Xlib cannot go on, and its own way out, exit(), runs the
// static destructors, whose window teardown then waits for ever on the dead
// connection. This handler says which display was lost, in one line on stderr
// headed by the program's name, and ends the process at once with status 1.

namespace platform {

// Process-wide, as Xlib's handler is; SDL's X11 connection is the only one.
void LeaveWhenTheXConnectionBreaks();

}  // namespace platform
