#pragma once
// Opens the program's real window on the desktop's window system: the Wayland
// window wherever WAYLAND_DISPLAY is named, even beside DISPLAY (a Wayland
// desktop with Xwayland), unless SDL_VIDEODRIVER names another driver
// (SDL_VIDEODRIVER=x11: X11 through SDL); else SDL's window.
#include <memory>

#include "platform/window/window.h"
#include "platform/window/window_shape.h"

namespace platform {

// Raises core::PlatformError when the window cannot be opened.
std::unique_ptr<Window> OpenWindow(const WindowShape& shape = {});

}  // namespace platform
