#pragma once
// Opens the program's real window on the desktop's window system: the Wayland
// window when the display is Wayland's (SDL_VIDEODRIVER=wayland, or
// WAYLAND_DISPLAY named without DISPLAY), else SDL's (X11, Xwayland).
#include <memory>

#include "platform/window/window.h"
#include "platform/window/window_shape.h"

namespace platform {

// Raises core::PlatformError when the window cannot be opened.
std::unique_ptr<Window> OpenWindow(const WindowShape& shape = {});

}  // namespace platform
