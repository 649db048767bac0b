/*
 * Memory contexts carry a selected bitmap, surface contexts a pixel buffer, and StretchBlt copies
 * from the first kind to the second. Failures come back as false or null, not as exceptions.
 */
#include "platform/gdi/gdi.h"

#include <cstdint>

HDC CreateCompatibleDC(const HDC&) { return std::make_shared<platform::DeviceContext>(); }

HBITMAP SelectObject(const HDC& dc, HBITMAP bitmap) {
  if (!dc) return nullptr;
  // The parameter is the caller's own copy, so after the swap it holds the previous bitmap;
  // selecting null just empties the context.
  std::swap(dc->Selected(), bitmap);
  return bitmap;
}

bool StretchBlt(const HDC& destination, int x, int y, int width, int height, const HDC& source,
                int source_x, int source_y, int source_width, int source_height,
                std::uint32_t raster_operation) {
  if (!destination || !source || raster_operation != SRCCOPY) return false;
  const std::shared_ptr<platform::PixelBuffer>& target = destination->Surface();
  const std::shared_ptr<platform::Bitmap>& picture = source->Selected();
  if (!target || !picture || width <= 0 || height <= 0 || source_width <= 0 || source_height <= 0) {
    return false;
  }
  // Destination pixel (i, j) takes the source sample under its centre.
  for (int j = 0; j < height; ++j) {
    const int ty = y + j;
    // Shrinking 4 rows to 2 takes source rows 1 and 3: (1 x 4) / 4 and (3 x 4) / 4.
    const std::int64_t sy = source_y + (std::int64_t{2 * j + 1} * source_height) / (2 * height);
    if (ty < 0 || ty >= target->height || sy < 0 || sy >= picture->height) continue;
    std::uint16_t* row = target->Row(ty);
    for (int i = 0; i < width; ++i) {
      const int tx = x + i;
      const std::int64_t sx = source_x + (std::int64_t{2 * i + 1} * source_width) / (2 * width);
      if (tx < 0 || tx >= target->width || sx < 0 || sx >= picture->width) continue;
      row[tx] = platform::FromRgba8(picture->pixels[static_cast<std::size_t>(sy * picture->width + sx)],
                                    target->format);
    }
  }
  return true;
}

bool DeleteDC(const HDC& dc) {
  if (!dc) return false;
  // Lets go of the bitmap; the context object itself lasts until its last holder drops it.
  dc->Selected().reset();
  return true;
}
