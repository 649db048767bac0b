/*
 * Chooses between two window classes by the environment, read anew at each call, and hands the
 * caller sole ownership of the window made.
 */
#include "platform/window/window_factory.h"

#include <cstdlib>
#include <string_view>

#include "platform/window/sdl_window.h"
#include "platform/window/wayland_window.h"

namespace platform {
namespace {

bool DisplayIsWayland() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // A set SDL_VIDEODRIVER decides alone: even an empty one rules Wayland out, whatever
  // WAYLAND_DISPLAY says.
  if (driver != nullptr) return std::string_view(driver) == "wayland";
  return std::getenv("WAYLAND_DISPLAY") != nullptr;
}

}  // namespace

std::unique_ptr<Window> OpenWindow(const WindowShape& shape) {
  if (DisplayIsWayland()) return std::make_unique<WaylandWindow>(shape);
  return std::make_unique<SdlWindow>(shape);
}

}  // namespace platform
