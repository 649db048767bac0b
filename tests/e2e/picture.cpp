/*
 * Reads PNG files into RGB565 pictures, writes one-colour image files, and compares pictures and
 * masks pixel by pixel. Comparisons see only the 16-bit values, so two colours that ReadPng
 * reduces to the same value count as equal. Differences yields a Mask, whose own methods then
 * count and locate the set pixels. Load, conversion and save failures are raised as
 * std::runtime_error.
 */
#include "picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace marionette::e2e {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace

int Mask::Count() const {
  int count = 0;
  for (bool flag : set) count += flag ? 1 : 0;
  return count;
}

Rect Mask::Bounds() const {
  // Starts inside out, so the first set pixel replaces all four sides: a lone pixel at (5, 7)
  // gives {5, 7, 6, 8}. With none set it stays inside out, which Empty reports below.
  Rect bounds{width, height, 0, 0};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!At(x, y)) continue;
      bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                std::max(bounds.bottom, y + 1)};
    }
  }
  return bounds.Empty() ? Rect{} : bounds;
}

double Mask::MeanColumn() const {
  double sum = 0;
  int count = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (At(x, y)) {
        sum += x;
        ++count;
      }
    }
  }
  // An empty mask gives 0, the same as a mask set only in column 0; Count tells them apart.
  return count == 0 ? 0 : sum / count;
}

Picture ReadPng(const std::string& path) {
  SurfacePtr loaded(IMG_Load(path.c_str()));
  if (!loaded) throw std::runtime_error(path + ": " + IMG_GetError());
  SurfacePtr rgb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB24, 0));
  if (!rgb) throw std::runtime_error(path + ": " + SDL_GetError());
  Picture picture{rgb->w, rgb->h, {}};
  picture.pixels.reserve(static_cast<std::size_t>(rgb->w) * static_cast<std::size_t>(rgb->h));
  for (int y = 0; y < rgb->h; ++y) {
    // Stepped by pitch, in bytes, because SDL may pad rows beyond 3 * w.
    const auto* row = static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch;
    for (int x = 0; x < rgb->w; ++x) {
      const std::uint8_t* rgb8 = row + 3 * x;
      picture.pixels.push_back(
          platform::FromRgba8({rgb8[0], rgb8[1], rgb8[2], 255}, platform::PixelFormat::Rgb565));
    }
  }
  return picture;
}

void WriteUniformPicture(const std::string& path, int width, int height, platform::Rgba8 colour) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24));
  if (!surface) throw std::runtime_error(SDL_GetError());
  SDL_FillRect(surface.get(), nullptr, SDL_MapRGB(surface->format, colour.r, colour.g, colour.b));
  // Any other ending is written as BMP. Both save calls return 0 on success.
  const bool jpeg = path.ends_with(".jpg");
  const int written = jpeg ? IMG_SaveJPG(surface.get(), path.c_str(), 100)
                           : SDL_SaveBMP(surface.get(), path.c_str());
  if (written != 0) throw std::runtime_error(path + ": " + SDL_GetError());
}

// Walks the mask's 640 x 480, whatever the pictures' sizes, and At checks no range: both must be
// screen-sized.
Mask Differences(const Picture& a, const Picture& b) {
  Mask mask;
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      if (a.At(x, y) != b.At(x, y)) mask.Set(x, y);
    }
  }
  return mask;
}

Mask Differences(const Mask& a, const Mask& b) {
  Mask mask;
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      if (a.At(x, y) != b.At(x, y)) mask.Set(x, y);
    }
  }
  return mask;
}

// The area must lie inside both pictures; an empty one gives 0.
int CountDifferences(const Picture& a, const Picture& b, const Rect& area) {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) count += a.At(x, y) != b.At(x, y) ? 1 : 0;
  }
  return count;
}

}  // namespace marionette::e2e
