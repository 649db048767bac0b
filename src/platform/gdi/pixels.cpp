/*
 * Converts 16-bit surface pixels to and from 8-bit channels by arithmetic: the format picks the
 * bit layout, Widen or Narrow scales each channel, and depth bypasses both.
 */
#include "platform/gdi/pixels.h"

namespace platform {
namespace {

// Adding half the divisor rounds to nearest: 5-bit 16 gives (4080 + 15) / 31 = 132, and Narrow
// takes 132 back to 16.
std::uint8_t Widen(unsigned value, int bits) {
  const unsigned max = (1u << bits) - 1;
  return static_cast<std::uint8_t>((value * 255 + max / 2) / max);
}
unsigned Narrow(std::uint8_t value, int bits) {
  const unsigned max = (1u << bits) - 1;
  return (value * max + 127) / 255;
}

}  // namespace

Rgba8 ToRgba8(std::uint16_t p, PixelFormat format) {
  switch (format) {
    case PixelFormat::Rgb565: return {Widen(p >> 11, 5), Widen(p >> 5 & 63, 6), Widen(p & 31, 5), 255};
    case PixelFormat::Argb4444:
      return {Widen(p >> 8 & 15, 4), Widen(p >> 4 & 15, 4), Widen(p & 15, 4), Widen(p >> 12, 4)};
    case PixelFormat::Depth16: break;
  }
  const auto grey = static_cast<std::uint8_t>(p >> 8);
  return {grey, grey, grey, 255};
}

std::uint16_t FromRgba8(Rgba8 c, PixelFormat format) {
  switch (format) {
    case PixelFormat::Rgb565:
      return static_cast<std::uint16_t>(Narrow(c.r, 5) << 11 | Narrow(c.g, 6) << 5 | Narrow(c.b, 5));
    case PixelFormat::Argb4444:
      return static_cast<std::uint16_t>(Narrow(c.a, 4) << 12 | Narrow(c.r, 4) << 8 |
                                        Narrow(c.g, 4) << 4 | Narrow(c.b, 4));
    case PixelFormat::Depth16: break;
  }
  // Depth is taken from red alone, repeated in both bytes: 0x12 becomes 0x1212, so a depth's low
  // byte does not survive a round trip.
  return static_cast<std::uint16_t>(c.r << 8 | c.r);
}

}  // namespace platform
