#pragma once
// Pixels in memory as the window systems hand them out: where they are, their
// size, the bytes from one row to the next and how a pixel holds its colour.
#include <cstdint>

namespace platform {

// A rectangle of pixels; w or h 0 is empty.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The smallest rectangle holding both; an empty one adds nothing.
PixelRect UnionOf(const PixelRect& a, const PixelRect& b);

// A packed pixel of 2 or 4 bytes: each channel is the bits of its mask.
struct PixelLayout {
  int bytes_per_pixel = 4;
  std::uint32_t red_mask = 0, green_mask = 0, blue_mask = 0, alpha_mask = 0;
};

inline constexpr PixelLayout kXrgb8888{4, 0xFF0000, 0xFF00, 0xFF, 0};
inline constexpr PixelLayout kRgb565{2, 0xF800, 0x7E0, 0x1F, 0};

struct ScreenPixels {
  void* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;  // bytes
  PixelLayout layout;
};

}  // namespace platform
