#pragma once
// The few drawing-context calls the picture loader makes, under their
// published names: memory contexts holding a bitmap, contexts on a surface's
// pixels, and StretchBlt between them.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/pixels.h"

namespace platform {

// A decoded picture: 8-bit RGBA pixels, row after row.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<Rgba8> pixels;
};

// What a drawing context draws on or reads from: a surface's pixels, or the
// bitmap selected into a memory context.
class DeviceContext {
 public:
  DeviceContext() = default;  // a memory context with nothing selected
  explicit DeviceContext(std::shared_ptr<PixelBuffer> pixels) : surface_(std::move(pixels)) {}

  const std::shared_ptr<PixelBuffer>& Surface() const { return surface_; }
  std::shared_ptr<Bitmap>& Selected() { return selected_; }

 private:
  std::shared_ptr<PixelBuffer> surface_;
  std::shared_ptr<Bitmap> selected_;
};

}  // namespace platform

using HDC = std::shared_ptr<platform::DeviceContext>;
using HBITMAP = std::shared_ptr<platform::Bitmap>;

constexpr std::uint32_t SRCCOPY = 0x00CC0020;

// A memory context; `compatible_with` may be null (the screen).
HDC CreateCompatibleDC(const HDC& compatible_with);
// Selects a bitmap into a memory context; returns the one selected before.
HBITMAP SelectObject(const HDC& dc, HBITMAP bitmap);
// Copies the source rectangle over the whole destination rectangle,
// stretching or shrinking by nearest samples and converting to the
// destination's pixel format. Parts outside either picture are left out.
// Returns false (as the platform does) when it cannot draw at all.
bool StretchBlt(const HDC& destination, int x, int y, int width, int height, const HDC& source,
                int source_x, int source_y, int source_width, int source_height,
                std::uint32_t raster_operation);
bool DeleteDC(const HDC& dc);

namespace platform {
// The screen's twips per pixel (1440 per inch at 96 pixels per inch).
constexpr int kTwipsPerPixel = 15;
}  // namespace platform
