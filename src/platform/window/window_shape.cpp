/*
 * Shrinks a wanted window size to the desktop's room in whole-number arithmetic, width first and
 * then height.
 */
#include "platform/window/window_shape.h"

#include <algorithm>
#include <cstdint>

namespace platform {

WindowSize FirstSizeWithin(const WindowShape& shape, int bound_width, int bound_height) {
  std::int64_t width = shape.width, height = shape.height;
  if (shape.exact_size) return {shape.width, shape.height};
  if (bound_width > 0 && width > bound_width) {
    height = height * bound_width / width;
    width = bound_width;
  }
  // Tests the height the width step may already have cut: 1600 x 1200 within 1000 x 600 becomes
  // 1000 x 750, then 800 x 600.
  if (bound_height > 0 && height > bound_height) {
    width = width * bound_height / height;
    height = bound_height;
  }
  return {static_cast<int>(std::max<std::int64_t>(width, 1)),
          static_cast<int>(std::max<std::int64_t>(height, 1))};
}

}  // namespace platform
