#pragma once
// Pixel memory of a surface, and read-only views of it for tests and tools.
#include <cstdint>
#include <vector>

namespace platform {

enum class PixelFormat { Rgb565, Argb4444, Depth16 };

// Reads a 16-bit pixel as 8-bit red, green, blue and alpha (depth as grey).
struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};
Rgba8 ToRgba8(std::uint16_t pixel, PixelFormat format);
std::uint16_t FromRgba8(Rgba8 colour, PixelFormat format);

struct PixelView {
  const std::uint16_t* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;  // pitch in pixels
  PixelFormat format = PixelFormat::Rgb565;

  std::uint16_t At(int x, int y) const { return pixels[static_cast<std::ptrdiff_t>(y) * pitch + x]; }
};

// A surface's picture: width x height 16-bit pixels, row after row.
struct PixelBuffer {
  PixelBuffer(int w, int h, PixelFormat f)
      : width(w), height(h), format(f), pixels(static_cast<std::size_t>(w) * h) {}

  int width, height;
  PixelFormat format;
  std::vector<std::uint16_t> pixels;

  std::uint16_t* Row(int y) { return pixels.data() + static_cast<std::ptrdiff_t>(y) * width; }
  PixelView View() const { return {pixels.data(), width, height, width, format}; }
};

}  // namespace platform
