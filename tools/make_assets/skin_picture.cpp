/*
 * Paints the square picture that clothes the torso and limbs. The torso's front fills the left
 * half and its back the right, then the limb strips go on top, then grain, and the light corners
 * last. Heights on the body become pixel rows through TexV, so the belt, hem and cuffs follow the
 * figure's dimensions. Later fills cover earlier ones, so the order of the calls is part of the
 * design.
 */
#include "figure_dimensions.h"
#include "palette.h"
#include "pictures.h"

namespace marionette::assets {
namespace {

constexpr double kSize = kSkinPictureSize;
constexpr double kHalf = kSize / 2;

// Pixel row for a height on the torso. Greater heights give smaller rows, which is why the fills
// below pass the higher y as their top edge.
double TorsoRow(double y) { return TexV(y, kTorsoTop, kTorsoBottom, kTorsoV0, kTorsoV1) * kSize; }

// One half of the torso: shirt, collar, belt and trousers. `front` adds the
// buckle, the fly and the front pockets; the back gets its pockets.
void PaintTorsoHalf(Canvas& canvas, double left, bool front) {
  const double right = left + kHalf, middle = left + kHalf / 2;
  canvas.FillRect(left, 0, right, TorsoRow(kBeltTop), kShirt, 0.5);
  // Runs two rows past the torso's last row, so that bilinear sampling at the lower edge still
  // finds denim.
  canvas.FillRect(left, TorsoRow(kBeltTop), right, kSize * kTorsoV1 + 2, kDenim, 0.5);
  canvas.FillRect(left, TorsoRow(kCollarY + 1.5), right, TorsoRow(kCollarY - 1.5), kShirtTrim);
  // Covers the top of the denim, which starts at the same row.
  canvas.FillRect(left, TorsoRow(kBeltTop), right, TorsoRow(kBeltBottom), kBelt);
  const double seam = 1.2;
  const Colour stitch = Scaled(kDenim, 0.7);
  if (front) {
    canvas.FillRect(middle - 7, TorsoRow(kBeltTop) + 1, middle + 7, TorsoRow(kBeltBottom) - 1, {205, 175, 85});
    // Painted inside the metal plate, this leaves a frame 3 pixels wide at the sides (7 - 4) and 2
    // high at top and bottom (3 - 1).
    canvas.FillRect(middle - 4, TorsoRow(kBeltTop) + 3, middle + 4, TorsoRow(kBeltBottom) - 3, kBelt);
    canvas.DrawLine(middle, TorsoRow(kBeltBottom), middle, TorsoRow(-14), seam, stitch);
    for (double side : {-1.0, 1.0}) {
      canvas.DrawLine(middle + side * 20, TorsoRow(kBeltBottom), middle + side * 34, TorsoRow(0), seam, stitch);
    }
  } else {
    for (double side : {-1.0, 1.0}) {
      // Each pocket is 22 pixels wide and lies 13 to 35 pixels from the middle of the back.
      const double x = middle + side * 24;
      canvas.FillRect(x - 11, TorsoRow(4), x + 11, TorsoRow(-10), Scaled(kDenim, 0.92));
      canvas.DrawLine(x - 11, TorsoRow(4), x + 11, TorsoRow(4), seam, stitch);
    }
  }
}

struct Strip {
  double left, right, top, bottom;  // pixels
};

Strip StripOf(LimbStrip limb) {
  // Two texels of margin, painted like their strip, round each strip.
  return {LimbU0(limb) * kSize - 2, LimbU1(limb) * kSize + 2, kLimbV0 * kSize - 2, kLimbV1 * kSize + 2};
}

void PaintLimbs(Canvas& canvas) {
  const Strip upper = StripOf(LimbStrip::kUpperArm);
  const double hem = TexV(kSleeveHemY, kUpperArmTop, kUpperArmBottom, kLimbV0, kLimbV1) * kSize;
  canvas.FillRect(upper.left, upper.top, upper.right, upper.bottom, kSkinTone, 0.5);
  // Laid over the bare arm from the shoulder down to the hem, so skin shows only below the sleeve;
  // the trim then takes the sleeve's last three rows.
  canvas.FillRect(upper.left, upper.top, upper.right, hem, kShirt, 0.5);
  canvas.FillRect(upper.left, hem - 3, upper.right, hem, kShirtTrim, 0.5);

  const Strip fore = StripOf(LimbStrip::kForearm);
  canvas.FillRect(fore.left, fore.top, fore.right, fore.bottom, kSkinTone, 0.5);

  const Strip thigh = StripOf(LimbStrip::kThigh);
  canvas.FillRect(thigh.left, thigh.top, thigh.right, thigh.bottom, kDenim, 0.5);
  const Strip shin = StripOf(LimbStrip::kShin);
  canvas.FillRect(shin.left, shin.top, shin.right, shin.bottom, kDenim, 0.5);
  const double cuff_top = TexV(kCuffTop, kShinTop, kShinBottom, kLimbV0, kLimbV1) * kSize;
  const double cuff_bottom = TexV(kCuffBottom, kShinTop, kShinBottom, kLimbV0, kLimbV1) * kSize;
  canvas.FillRect(shin.left, cuff_top, shin.right, cuff_bottom, Mix(kDenim, kShirtTrim, 0.25), 0.5);
  // Side seams, a quarter of the way round from the seam at the back.
  for (const Strip* leg : {&thigh, &shin}) {
    for (double quarter : {0.25, 0.75}) {
      // Takes the two margin texels off both sides before measuring: a leg strip from 10 to 78 has
      // 64 texels of its own, so its first seam is at 10 + 2 + 16 = 28.
      const double x = leg->left + 2 + quarter * (leg->right - leg->left - 4);
      canvas.DrawLine(x, leg->top, x, leg->bottom, 1.2, Scaled(kDenim, 0.75));
    }
  }
}

// Bilinear sampling at (0, 0) with wrapping blends exactly the four corner
// texels.
void LightenCorners(Canvas& canvas) {
  for (int y : {0, canvas.Height() - 1}) {
    for (int x : {0, canvas.Width() - 1}) canvas.Blend(x, y, kCornerLight, 1);
  }
}

}  // namespace

Canvas PaintSkin() {
  Canvas canvas(kSkinPictureSize, kSkinPictureSize, kSkinTone);
  PaintTorsoHalf(canvas, 0, true);
  PaintTorsoHalf(canvas, kHalf, false);
  PaintLimbs(canvas);
  canvas.AddGrain(0.04, 23);
  // Must follow the grain, which would otherwise disturb the corner texels.
  LightenCorners(canvas);
  return canvas;
}

}  // namespace marionette::assets
