#include "picture_files.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <vector>

#include "core/errors.h"

namespace marionette::assets {
namespace {

// Fixed, so the files are the same on every run.
constexpr int kJpegQuality = 92;

struct SurfaceFreer {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// Wraps the canvas's bytes (which must outlive the surface) as a 24-bit surface.
std::unique_ptr<SDL_Surface, SurfaceFreer> WrapRgb(const Canvas& canvas, std::vector<std::uint8_t>& rgb) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      rgb.data(), canvas.Width(), canvas.Height(), 24, canvas.Width() * 3, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) throw core::PlatformError("SDL_CreateRGBSurfaceWithFormatFrom", SDL_GetError());
  return std::unique_ptr<SDL_Surface, SurfaceFreer>(surface);
}

}  // namespace

void WriteBmp(const Canvas& canvas, const std::string& path) {
  std::vector<std::uint8_t> rgb = canvas.Rgb();
  auto surface = WrapRgb(canvas, rgb);
  if (SDL_SaveBMP(surface.get(), path.c_str()) != 0) throw core::FileError(path, SDL_GetError());
}

void WriteJpeg(const Canvas& canvas, const std::string& path) {
  std::vector<std::uint8_t> rgb = canvas.Rgb();
  auto surface = WrapRgb(canvas, rgb);
  if (IMG_SaveJPG(surface.get(), path.c_str(), kJpegQuality) != 0) throw core::FileError(path, IMG_GetError());
}

void WritePng(const Canvas& canvas, const std::string& path) {
  std::vector<std::uint8_t> rgb = canvas.Rgb();
  auto surface = WrapRgb(canvas, rgb);
  if (IMG_SavePNG(surface.get(), path.c_str()) != 0) throw core::FileError(path, IMG_GetError());
}

}  // namespace marionette::assets
