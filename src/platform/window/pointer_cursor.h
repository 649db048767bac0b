#pragma once
// The arrow a normal Wayland window shows under the pointer, as SDL's window
// does: from the desktop's cursor theme (XCURSOR_THEME, XCURSOR_SIZE), or
// libwayland-cursor's own arrow without one. When none can be had the pointer
// shows nothing over the window.
#include <wayland-client.h>
#include <wayland-cursor.h>

#include <cstdint>

namespace platform {

class PointerCursor {
 public:
  PointerCursor(wl_compositor* compositor, wl_shm* shm);
  ~PointerCursor();
  PointerCursor(const PointerCursor&) = delete;
  PointerCursor& operator=(const PointerCursor&) = delete;

  // Shows the arrow for the pointer that entered the window with `serial`.
  void Show(wl_pointer* pointer, std::uint32_t serial) const;

 private:
  wl_cursor_theme* theme_ = nullptr;
  wl_surface* surface_ = nullptr;
  int hotspot_x_ = 0, hotspot_y_ = 0;
};

}  // namespace platform
