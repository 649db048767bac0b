#include "figure_dimensions.h"
#include "palette.h"
#include "pictures.h"

namespace marionette::assets {
namespace {

// Columns go once round the shoe from the middle of the sole (0 and the
// right edge) over the outer side to the laces on top (the middle); rows go
// from the heel (top) to the toe (bottom).
constexpr double kSize = kFootPictureSize;
constexpr double kSoleEdge = 0.14;  // of the width, on either side of the sole's middle

double Row(double z) { return TexV(z, kHeelBack, kToeFront, 0, 1) * kSize; }

}  // namespace

Canvas PaintFoot() {
  Canvas canvas(kFootPictureSize, kFootPictureSize, kLeather);
  const double middle = kSize / 2;
  // Padded collar round the heel, the toe cap's seam.
  canvas.FillRect(0, 0, kSize, Row(-7), Scaled(kLeather, 0.8), 2);
  canvas.DrawLine(0, Row(24), kSize, Row(24), 1.5, Scaled(kLeather, 0.7));
  // Tongue and laces over the instep.
  canvas.FillRect(middle - 12, Row(-4), middle + 12, Row(17), Mix(kLeather, {200, 160, 120}, 0.3), 2);
  for (double z = -2; z <= 15; z += 3.4) {
    canvas.DrawLine(middle - 10, Row(z), middle + 10, Row(z + 1.7), 1.6, {235, 228, 210});
    canvas.DrawLine(middle + 10, Row(z), middle - 10, Row(z + 1.7), 1.6, {215, 208, 190});
    for (double side : {-10.5, 10.5}) canvas.FillEllipse(middle + side, Row(z), 1.2, 1.2, {40, 30, 25});
  }
  // The sole and its welt, along both edges of the picture.
  for (double x0 : {0.0, kSize * (1 - kSoleEdge)}) {
    canvas.FillRect(x0, 0, x0 + kSize * kSoleEdge, kSize, kSole, 1);
  }
  for (double x : {kSize * kSoleEdge, kSize * (1 - kSoleEdge)}) {
    canvas.DrawLine(x, 0, x, kSize, 1.6, {170, 150, 120});
  }
  canvas.AddGrain(0.05, 37);
  return canvas;
}

}  // namespace marionette::assets
