/*
 * Loads an arrow image from a cursor theme once, at construction, and puts it on a surface that
 * Show hands to the pointer. If any step of the loading fails, surface_ stays null, and Show then
 * sets a null surface, which hides the pointer.
 */
#include "platform/window/pointer_cursor.h"

#include <cstdlib>

namespace platform {
namespace {

constexpr int kDefaultSize = 24;

int CursorSize() {
  const char* size = std::getenv("XCURSOR_SIZE");
  // atoi gives 0 for text that does not start with a number, so such a value falls back to 24.
  const int asked = size != nullptr ? std::atoi(size) : 0;
  return asked > 0 ? asked : kDefaultSize;
}

}  // namespace

PointerCursor::PointerCursor(wl_compositor* compositor, wl_shm* shm)
    : theme_(wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), CursorSize(), shm)) {
  if (theme_ == nullptr) return;
  wl_cursor* arrow = wl_cursor_theme_get_cursor(theme_, "left_ptr");
  if (arrow == nullptr) arrow = wl_cursor_theme_get_cursor(theme_, "default");
  if (arrow == nullptr || arrow->image_count == 0) return;
  wl_cursor_image* image = arrow->images[0];
  wl_buffer* buffer = wl_cursor_image_get_buffer(image);
  if (buffer == nullptr) return;
  surface_ = wl_compositor_create_surface(compositor);
  // The buffer belongs to the theme, so theme_ must live as long as the surface shows it.
  wl_surface_attach(surface_, buffer, 0, 0);
  wl_surface_damage_buffer(surface_, 0, 0, static_cast<std::int32_t>(image->width),
                           static_cast<std::int32_t>(image->height));
  wl_surface_commit(surface_);
  hotspot_x_ = static_cast<int>(image->hotspot_x);
  hotspot_y_ = static_cast<int>(image->hotspot_y);
}

PointerCursor::~PointerCursor() {
  if (surface_ != nullptr) wl_surface_destroy(surface_);
  if (theme_ != nullptr) wl_cursor_theme_destroy(theme_);
}

void PointerCursor::Show(wl_pointer* pointer, std::uint32_t serial) const {
  wl_pointer_set_cursor(pointer, serial, surface_, hotspot_x_, hotspot_y_);
}

}  // namespace platform
