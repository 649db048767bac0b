#include "platform/raster/clear.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform::raster {
namespace {

// Rows y0 to y1 - 1, columns x0 to x1 - 1 of a buffer of 16-bit values set
// to `value`; whole rows of a buffer without padding in one run.
void FillRect(std::uint16_t* buffer, int pitch, int width, int x0, int y0, int x1, int y1,
              std::uint16_t value) {
  const auto fill = [value](std::uint16_t* first, std::size_t count) {
    if ((value >> 8) == (value & 0xFF)) {
      std::memset(first, value & 0xFF, count * sizeof *first);
    } else {
      std::fill_n(first, count, value);
    }
  };
  const auto row = [&](int y) { return buffer + static_cast<std::ptrdiff_t>(y) * pitch; };
  if (x0 == 0 && x1 == width && pitch == width) {
    fill(row(y0), static_cast<std::size_t>(y1 - y0) * static_cast<std::size_t>(width));
    return;
  }
  for (int y = y0; y < y1; ++y) fill(row(y) + x0, static_cast<std::size_t>(x1 - x0));
}

}  // namespace

void ClearRows(const Target& target, const ClearArea& area, int first_row, int end_row) {
  const int y0 = std::max(area.y0, first_row), y1 = std::min(area.y1, end_row);
  if (y0 >= y1 || area.x0 >= area.x1) return;
  if (area.colour) FillRect(target.pixels, target.pitch, target.width, area.x0, y0, area.x1, y1, area.colour_value);
  if (area.depth) FillRect(target.depth, target.depth_pitch, target.width, area.x0, y0, area.x1, y1, area.depth_value);
}

}  // namespace platform::raster
