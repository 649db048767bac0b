#pragma once
// Full screen on X11 without SDL's wait: SDL 2.26, asked for full screen, maps
// the window and then waits up to 100 ms for the window manager to move or
// resize it, which never comes when it already fills the screen. A borderless
// window made at the screen's place and size that asks the window manager
// itself before it is mapped (_NET_WM_STATE_FULLSCREEN) is full screen from
// its first appearance, and without a window manager it covers the screen.
#include <SDL.h>

namespace platform {

// Sets the request on the window's X11 window; raises core::PlatformError
// when the window is not an X11 one.
void AskForFullScreenBeforeMapping(SDL_Window* window);

}  // namespace platform
