#include <algorithm>
#include <cmath>
#include <numbers>

#include "figure_dimensions.h"
#include "palette.h"
#include "pictures.h"

namespace marionette::assets {
namespace {

constexpr double kHalf = kHeadPictureWidth / 2.0;

double Row(double y) { return TexV(y, kHeadTop, kHeadBottom, 0, 1) * kHeadPictureHeight; }
// Column in a half for an angle from that half's middle (the front centre or
// the back centre), positive towards the half's right edge.
double Column(double angle) { return (0.5 + angle / std::numbers::pi) * kHalf; }

double SmoothStep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Hair down to a line that depends on how far round from the half's middle
// the column lies (0 in the middle, 1 at the sides).
template <class Line>
void PaintHair(Canvas& canvas, int left, Line hair_bottom_y) {
  for (int x = 0; x < kHalf; ++x) {
    const double side = std::abs((x + 0.5) / kHalf - 0.5) * 2;
    const double bottom = Row(hair_bottom_y(side, x));
    for (int y = 0; y < canvas.Height(); ++y) {
      canvas.Blend(left + x, y, kHair, std::clamp(bottom - (y + 0.5) + 0.5, 0.0, 1.0));
    }
  }
}

void PaintEye(Canvas& canvas, double angle) {
  const double x = Column(angle), y = Row(kEyeY);
  canvas.FillEllipse(x, y, 5.2, 3.2, {250, 250, 246});
  canvas.FillEllipse(x, y, 2.7, 2.7, {70, 120, 175});
  canvas.FillEllipse(x, y, 1.3, 1.3, {15, 15, 20});
  canvas.FillEllipse(x - 0.9, y - 0.9, 0.7, 0.7, {255, 255, 255});
  canvas.DrawLine(x - 5.5, y - 2.6, x + 5.5, y - 2.6, 1.2, Scaled(kHair, 0.8));  // upper lid
  const double brow = Row(kBrowY);
  canvas.DrawLine(x - 6, brow + 1, x, brow - 0.6, 2.4, kHair);
  canvas.DrawLine(x, brow - 0.6, x + 6, brow + 1, 2.4, kHair);
}

void PaintFace(Canvas& canvas) {
  const Colour shade = Scaled(kSkinTone, 0.86);
  // Ears at the sides, cheeks, nose and mouth.
  for (double x : {0.0, kHalf}) canvas.FillEllipse(x, Row(kEarY), 7, 9, shade, 2);
  for (double angle : {-0.55, 0.55}) {
    canvas.FillEllipse(Column(angle), Row(25), 7, 5, Mix(kSkinTone, {235, 140, 130}, 0.35), 4);
  }
  canvas.FillEllipse(Column(0), Row(kNoseY), 3, 5, shade, 3);
  for (double angle : {-0.07, 0.07}) canvas.FillEllipse(Column(angle), Row(kNoseY - 2.5), 1.3, 0.9, {120, 70, 60});
  const double mouth = Row(kMouthY);
  canvas.FillEllipse(Column(0), mouth, 9, 2.6, {190, 80, 80});
  canvas.DrawLine(Column(-0.2), mouth - 1, Column(0), mouth + 0.3, 1.1, {120, 40, 40});
  canvas.DrawLine(Column(0), mouth + 0.3, Column(0.2), mouth - 1, 1.1, {120, 40, 40});
  canvas.FillRect(0, Row(12), kHalf, Row(10), Scaled(kSkinTone, 0.9), 3);  // shadow under the jaw
  for (double angle : {-kEyeAngle, kEyeAngle}) PaintEye(canvas, angle);
  // Hair over the forehead with a wavy fringe, down over the temples to
  // just above the ears.
  PaintHair(canvas, 0, [](double side, int x) {
    return kHairlineY - 9 * SmoothStep(0.4, 0.75, side) + 1.2 * std::sin(x * 0.55);
  });
}

void PaintBackOfHead(Canvas& canvas) {
  const int left = static_cast<int>(kHalf);
  // From above the ears at the sides down to the nape in the middle, with
  // darker strands that end above the hair's edge.
  auto hair_bottom = [](double side) { return 14 + 23 * SmoothStep(0.45, 0.95, side); };
  PaintHair(canvas, left, [&](double side, int) { return hair_bottom(side); });
  for (int strand = 0; strand < 16; ++strand) {
    const double x = 4 + strand * 7.7;
    const double side = std::abs(x / kHalf - 0.5) * 2;
    canvas.DrawLine(left + x, 2, left + x + 2 * std::sin(strand * 1.7), Row(hair_bottom(side) + 3), 1,
                    Scaled(kHair, 0.75));
  }
}

}  // namespace

Canvas PaintHead() {
  Canvas canvas(kHeadPictureWidth, kHeadPictureHeight, kSkinTone);
  PaintFace(canvas);
  PaintBackOfHead(canvas);
  canvas.AddGrain(0.025, 11);
  return canvas;
}

Canvas PaintIcon() {
  Canvas canvas(kHeadPictureWidth / 2, kHeadPictureHeight, kSkinTone);
  PaintFace(canvas);
  canvas.AddGrain(0.025, 11);
  return canvas;
}

}  // namespace marionette::assets
