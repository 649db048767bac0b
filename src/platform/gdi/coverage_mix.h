#pragma once
// Anti-aliased drawing: a colour mixed onto pixels by coverage (0 keeps the
// pixel, 255 replaces it), each 8-bit channel rounded to nearest.
#include <cstdint>

#include "platform/gdi/pixels.h"

namespace platform {

// Mixes `colour` onto `count` pixels of a row by `coverage`, one value per
// pixel. `room` (at least `count`) is how many pixels the row still has from
// `pixels` on: RGB565 rows are mixed eight pixels at a time where eight fit,
// the pixels past `count` staying as they are. `coverage` is read in groups
// of eight too, so it must have kCoveragePadding readable values past its
// last one.
constexpr int kCoveragePadding = 7;

void MixCoverage(std::uint16_t* pixels, const std::uint8_t* coverage, int count, int room, Rgba8 colour,
                 PixelFormat format);

}  // namespace platform
