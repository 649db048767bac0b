#include <cmath>

#include "figure_dimensions.h"
#include "palette.h"
#include "pictures.h"

namespace marionette::assets {
namespace {

// 32 by 32 light stones, the grid shifted by half a stone so that the
// picture's corners lie inside a stone (the skeleton lines sample there).
constexpr int kStone = kGroundPictureSize / 32;
constexpr double kGrout = 2;
const Colour kStoneColour{208, 198, 172};
const Colour kGroutColour{150, 140, 120};

// A repeatable shade for each stone, from 0.92 to 1.06.
double StoneShade(int column, int row) {
  std::uint32_t h = static_cast<std::uint32_t>(column) * 73856093u ^ static_cast<std::uint32_t>(row) * 19349663u;
  h = (h ^ (h >> 15)) * 2654435761u;
  return 0.92 + 0.14 * ((h >> 8) % 1000) / 999.0;
}

}  // namespace

Canvas PaintGround() {
  Canvas canvas(kGroundPictureSize, kGroundPictureSize, kGroutColour);
  const int shift = kStone / 2;
  for (int row = -1; row < kGroundPictureSize / kStone; ++row) {
    for (int column = -1; column < kGroundPictureSize / kStone; ++column) {
      const double x = column * kStone + shift, y = row * kStone + shift;
      const bool corner = (row == -1 || row == 31) && (column == -1 || column == 31);
      const Colour stone = corner ? kCornerLight : Scaled(kStoneColour, StoneShade(column, row));
      canvas.FillRect(x + kGrout / 2, y + kGrout / 2, x + kStone - kGrout / 2, y + kStone - kGrout / 2,
                      stone, 1.5);
    }
  }
  canvas.AddGrain(0.05, 5);
  return canvas;
}

}  // namespace marionette::assets
