#pragma once
// Clearing: a rectangle of the target set to one colour, of its depth buffer
// to one depth, or both.
#include <cstdint>

#include "platform/raster/raster.h"

namespace platform::raster {

struct ClearArea {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x0 <= x < x1, y0 <= y < y1, inside the target
  bool colour = false, depth = false;  // which buffers
  std::uint16_t colour_value = 0, depth_value = 0;
};

// Clears the rows of `area` from first_row to end_row - 1 that it has.
void ClearRows(const Target& target, const ClearArea& area, int first_row, int end_row);

}  // namespace platform::raster
