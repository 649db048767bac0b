#include <cmath>

#include "figure_dimensions.h"
#include "palette.h"
#include "pictures.h"

namespace marionette::assets {
namespace {

// 32 by 32 dark paving stones, the grid shifted by half a stone so that the
// picture's corners lie inside a stone (the skeleton lines sample there; that
// stone stays light). Dark, so the help text and the added title read well
// on it.
constexpr int kStone = kGroundPictureSize / 32;
constexpr double kGrout = 2;
constexpr double kBevel = 2;  // lit top-left and shaded bottom-right rims
const Colour kWarmStone{92, 80, 66};
const Colour kCoolStone{70, 76, 80};
const Colour kGroutColour{34, 30, 27};

// A repeatable value from 0 to 1 for each stone and purpose.
double StoneHash(int column, int row, std::uint32_t salt) {
  std::uint32_t h = static_cast<std::uint32_t>(column) * 73856093u ^ static_cast<std::uint32_t>(row) * 19349663u ^
                    salt * 83492791u;
  h = (h ^ (h >> 15)) * 2654435761u;
  return ((h >> 8) % 1000) / 999.0;
}

// Each stone somewhere between warm and cool grey, a little lighter or darker.
Colour StoneColour(int column, int row) {
  return Scaled(Mix(kWarmStone, kCoolStone, StoneHash(column, row, 1)), 0.85 + 0.25 * StoneHash(column, row, 2));
}

void PaintStone(Canvas& canvas, double x0, double y0, double x1, double y1, const Colour& stone) {
  canvas.FillRect(x0, y0, x1, y1, Scaled(stone, 1.15), 1.5);
  canvas.FillRect(x0 + kBevel, y0 + kBevel, x1, y1, Scaled(stone, 0.8), 1.5);
  canvas.FillRect(x0 + kBevel, y0 + kBevel, x1 - kBevel, y1 - kBevel, stone, 2);
}

}  // namespace

Canvas PaintGround() {
  Canvas canvas(kGroundPictureSize, kGroundPictureSize, kGroutColour);
  const int shift = kStone / 2;
  for (int row = -1; row < kGroundPictureSize / kStone; ++row) {
    for (int column = -1; column < kGroundPictureSize / kStone; ++column) {
      const double x = column * kStone + shift + kGrout / 2, y = row * kStone + shift + kGrout / 2;
      const double size = kStone - kGrout;
      const bool corner = (row == -1 || row == 31) && (column == -1 || column == 31);
      if (corner) {
        canvas.FillRect(x, y, x + size, y + size, kCornerLight, 1.5);
      } else {
        PaintStone(canvas, x, y, x + size, y + size, StoneColour(column, row));
      }
    }
  }
  canvas.AddGrain(0.08, 5);
  return canvas;
}

}  // namespace marionette::assets
