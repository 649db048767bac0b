/*
 * Paints the title word in rainbow colours with a soft halo on black. WordCoverage renders the
 * word with SDL_ttf and keeps only its alpha, as a grid of the picture's size; Glow blurs a copy
 * of that grid; PaintTitle blends a colour chosen by column, weighted by the two grids. The grids
 * are stored row by row, so pixel (x, y) is at y * width + x in all of them.
 */
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/errors.h"
#include "figure_dimensions.h"
#include "pictures.h"

namespace marionette::assets {
namespace {

constexpr const char* kWord = "marionette";
// Kept free on both sides when fitting the word, and also the span left out of the hue's run.
constexpr int kMargin = 10;
constexpr int kGlowRadius = 3;

// Pairs TTF_Quit with a successful TTF_Init: when the constructor throws, the destructor does not
// run.
struct TtfSession {
  TtfSession() {
    if (TTF_Init() != 0) throw core::PlatformError("TTF_Init", TTF_GetError());
  }
  ~TtfSession() { TTF_Quit(); }
};

struct FontCloser {
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
struct SurfaceFreer {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// The largest size at which the word fits across the picture.
std::unique_ptr<TTF_Font, FontCloser> OpenFittingFont(const std::string& font_file) {
  // Tries 80, 78 and so on down to 10, so the first fit is the largest of these sizes. Only the
  // width is tested, and a failed measurement counts as not fitting.
  for (int size = 80; size > 8; size -= 2) {
    std::unique_ptr<TTF_Font, FontCloser> font(TTF_OpenFont(font_file.c_str(), size));
    if (!font) throw core::FileError(font_file, TTF_GetError());
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font.get(), kWord, &width, &height) == 0 &&
        width <= kTitlePictureWidth - 2 * kMargin) {
      return font;
    }
  }
  throw core::FileError(font_file, "no size fits the title");
}

// The word's coverage, 0 to 1, centred in a picture-sized grid.
std::vector<double> WordCoverage(const std::string& font_file) {
  // Declared before the font, so that the font is closed before TTF_Quit runs.
  TtfSession session;
  auto font = OpenFittingFont(font_file);
  std::unique_ptr<SDL_Surface, SurfaceFreer> rendered(
      TTF_RenderUTF8_Blended(font.get(), kWord, SDL_Color{255, 255, 255, 255}));
  if (!rendered) throw core::PlatformError("TTF_RenderUTF8_Blended", TTF_GetError());
  // Guarantees 32-bit pixels with alpha in the top byte, which the shift by 24 below relies on.
  std::unique_ptr<SDL_Surface, SurfaceFreer> argb(
      SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) throw core::PlatformError("SDL_ConvertSurfaceFormat", SDL_GetError());
  std::vector<double> coverage(static_cast<std::size_t>(kTitlePictureWidth) * kTitlePictureHeight, 0);
  const int left = (kTitlePictureWidth - argb->w) / 2, top = (kTitlePictureHeight - argb->h) / 2;
  for (int y = 0; y < argb->h; ++y) {
    // The pitch counts bytes and may exceed four times the width, so the row is found in bytes
    // before the cast.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                             y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      const int px = left + x, py = top + y;
      // Cuts off whatever overhangs the picture; top is negative when the rendered word is taller
      // than it.
      if (px < 0 || py < 0 || px >= kTitlePictureWidth || py >= kTitlePictureHeight) continue;
      coverage[static_cast<std::size_t>(py) * kTitlePictureWidth + px] = (row[x] >> 24) / 255.0;
    }
  }
  return coverage;
}

// A soft halo: the coverage blurred by three box passes each way.
std::vector<double> Glow(std::vector<double> values) {
  // The grid comes in by value, so the caller's sharp copy is untouched. Three passes of radius 3
  // spread the light at most 9 pixels each way.
  const int w = kTitlePictureWidth, h = kTitlePictureHeight;
  std::vector<double> scratch(values.size());
  for (int pass = 0; pass < 3; ++pass) {
    for (int horizontal : {1, 0}) {
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          double sum = 0;
          for (int d = -kGlowRadius; d <= kGlowRadius; ++d) {
            // Clamping repeats the border pixel, so there are seven samples even at the edge and
            // the divisor stays right.
            const int sx = horizontal ? std::clamp(x + d, 0, w - 1) : x;
            const int sy = horizontal ? y : std::clamp(y + d, 0, h - 1);
            sum += values[static_cast<std::size_t>(sy) * w + sx];
          }
          scratch[static_cast<std::size_t>(y) * w + x] = sum / (2 * kGlowRadius + 1);
        }
      }
      // The averages went to scratch because neighbours still needed the old values; the swap
      // makes them the next pass's input.
      values.swap(scratch);
    }
  }
  return values;
}

// Fully saturated, bright colours from red through yellow, green and blue to
// magenta as the hue runs from 0 to 1.
Colour Rainbow(double hue) {
  // Whole values of h are red, yellow, green, cyan, blue and magenta, 0 to 5. A hue of 0.5 gives h
  // = 2.5, so r = 0, g = 1, b = 0.5, and the colour is about (64, 255, 159) once the floor of a
  // quarter is added.
  const double h = std::clamp(hue, 0.0, 1.0) * 5;
  const double r = std::clamp(std::abs(h - 3) - 1, 0.0, 1.0);
  const double g = std::clamp(2 - std::abs(h - 2), 0.0, 1.0);
  const double b = std::clamp(2 - std::abs(h - 4), 0.0, 1.0);
  return {255 * (0.25 + 0.75 * r), 255 * (0.25 + 0.75 * g), 255 * (0.25 + 0.75 * b)};
}

}  // namespace

Canvas PaintTitle(const std::string& font_file) {
  const std::vector<double> word = WordCoverage(font_file);
  const std::vector<double> glow = Glow(word);
  Canvas canvas(kTitlePictureWidth, kTitlePictureHeight, {0, 0, 0});
  for (int y = 0; y < kTitlePictureHeight; ++y) {
    for (int x = 0; x < kTitlePictureWidth; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kTitlePictureWidth + x;
      // The maximum keeps solid letters at full strength and the halo at half or less, where a sum
      // could pass 1.
      const double light = std::max(word[i], 0.5 * glow[i]);
      // Negative in the left margin and above 1 in the right one; Rainbow clamps these to red and
      // magenta.
      const double hue = static_cast<double>(x - kMargin) / (kTitlePictureWidth - 2 * kMargin);
      canvas.Blend(x, y, Rainbow(hue), light);
    }
  }
  return canvas;
}

}  // namespace marionette::assets
