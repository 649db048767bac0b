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
// Channel widening and narrowing by table: text and pictures go through
// them per pixel, where a division by the channel's maximum would cost more
// than the rest of the work.
template <int kBits>
struct ChannelTables {
  std::uint8_t widen[1 << kBits];  // (value x 255 + max / 2) / max
  std::uint8_t narrow[256];        // (value x max + 127) / 255

  constexpr ChannelTables() : widen(), narrow() {
    constexpr unsigned max = (1u << kBits) - 1;
    for (unsigned v = 0; v <= max; ++v) widen[v] = static_cast<std::uint8_t>((v * 255 + max / 2) / max);
    for (unsigned v = 0; v < 256; ++v) narrow[v] = static_cast<std::uint8_t>((v * max + 127) / 255);
  }
};
inline constexpr ChannelTables<4> kFourBits;
inline constexpr ChannelTables<5> kFiveBits;
inline constexpr ChannelTables<6> kSixBits;

inline Rgba8 ToRgba8(std::uint16_t p, PixelFormat format) {
  switch (format) {
    case PixelFormat::Rgb565:
      return {kFiveBits.widen[p >> 11], kSixBits.widen[p >> 5 & 63], kFiveBits.widen[p & 31], 255};
    case PixelFormat::Argb4444:
      return {kFourBits.widen[p >> 8 & 15], kFourBits.widen[p >> 4 & 15], kFourBits.widen[p & 15],
              kFourBits.widen[p >> 12]};
    case PixelFormat::Depth16: break;
  }
  const auto grey = static_cast<std::uint8_t>(p >> 8);
  return {grey, grey, grey, 255};
}

inline std::uint16_t FromRgba8(Rgba8 c, PixelFormat format) {
  switch (format) {
    case PixelFormat::Rgb565:
      return static_cast<std::uint16_t>(kFiveBits.narrow[c.r] << 11 | kSixBits.narrow[c.g] << 5 |
                                        kFiveBits.narrow[c.b]);
    case PixelFormat::Argb4444:
      return static_cast<std::uint16_t>(kFourBits.narrow[c.a] << 12 | kFourBits.narrow[c.r] << 8 |
                                        kFourBits.narrow[c.g] << 4 | kFourBits.narrow[c.b]);
    case PixelFormat::Depth16: break;
  }
  return static_cast<std::uint16_t>(c.r << 8 | c.r);
}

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
