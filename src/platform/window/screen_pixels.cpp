/*
 * Merges rectangles by their outer edges, which lets ShmBuffers grow a buffer's stale area one
 * change at a time.
 */
#include "platform/window/screen_pixels.h"

#include <algorithm>

namespace platform {

PixelRect UnionOf(const PixelRect& a, const PixelRect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

}  // namespace platform
