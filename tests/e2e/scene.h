#pragma once
// What the program's rules say about where things are in its pictures.
#include "picture.h"
#include "shot.h"

namespace marionette::e2e {

// The title overlay: the lower-left 192 x 96 pixels.
constexpr Rect kTitleArea{0, 384, 192, 480};
// Rows that show nothing but the ground from the second picture on, while the
// character stands where it starts (its feet are well above them, the help
// texts and the title below).
constexpr Rect kGroundBand{0, 300, kScreenWidth, 380};
// Rows below the frame rate and above the horizon, where the camera, level at
// the height of 20, sees nothing but the character from the second picture on.
constexpr Rect kSkyBand{0, 16, kScreenWidth, 240};

// A pixel of a skeleton line: yellow modulated by a light texel, so no blue and
// much red and green. The title area is left out (its colours add up).
inline bool IsLinePixel(const Picture& picture, int x, int y) {
  const std::uint16_t pixel = picture.At(x, y);
  return !kTitleArea.Contains(x, y) && Blue(pixel) == 0 && Red(pixel) >= 20 && Green(pixel) >= 40;
}

inline Mask LinePixels(const Picture& picture) {
  Mask mask;
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      if (IsLinePixel(picture, x, y)) mask.Set(x, y);
    }
  }
  return mask;
}

struct Figure {
  Picture picture;
  Mask body;  // the pixels of the body parts
};

// The picture of `settings` and the pixels of its body parts: those that change
// when every body part's picture is replaced by one of another colour.
inline Figure ShotFigure(const ShotSettings& settings) {
  const FolderCopy magenta_body;
  magenta_body.PaintBody({255, 0, 255, 255});
  ShotSettings repainted = settings;
  repainted.dir = magenta_body.Path();
  Picture picture = ShotPicture(settings);
  Mask body = Differences(picture, ShotPicture(repainted));
  return {std::move(picture), std::move(body)};
}

}  // namespace marionette::e2e
