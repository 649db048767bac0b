/*
 * Saves a Canvas as BMP, JPEG or PNG through SDL and SDL_image. Each writer takes the canvas's
 * bytes into a local vector, wraps them as a surface without copying the pixels, and passes the
 * save call to core::WriteOrFail with the error function of the library that does the saving.
 */
#include "picture_files.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <vector>

#include "core/write_failure.h"

namespace marionette::assets {
namespace {

// Fixed, so the files are the same on every run.
constexpr int kJpegQuality = 92;

// Frees only the surface; the wrapped pixels stay with the vector that owns them.
struct SurfaceFreer {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// Wraps the canvas's bytes (which must outlive the surface) as a 24-bit surface.
std::unique_ptr<SDL_Surface, SurfaceFreer> WrapRgb(const Canvas& canvas, std::vector<std::uint8_t>& rgb) {
  // The pitch expects rows packed without padding: a canvas 100 pixels wide takes 300 bytes a row.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      rgb.data(), canvas.Width(), canvas.Height(), 24, canvas.Width() * 3, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) throw core::PlatformError("SDL_CreateRGBSurfaceWithFormatFrom", SDL_GetError());
  return std::unique_ptr<SDL_Surface, SurfaceFreer>(surface);
}

}  // namespace

void WriteBmp(const Canvas& canvas, const std::string& path) {
  std::vector<std::uint8_t> rgb = canvas.Rgb();
  // Declared after rgb, so it is freed before the bytes it points into.
  auto surface = WrapRgb(canvas, rgb);
  core::WriteOrFail(path, [&] { return SDL_SaveBMP(surface.get(), path.c_str()); }, SDL_GetError);
}

void WriteJpeg(const Canvas& canvas, const std::string& path) {
  std::vector<std::uint8_t> rgb = canvas.Rgb();
  auto surface = WrapRgb(canvas, rgb);
  core::WriteOrFail(path, [&] { return IMG_SaveJPG(surface.get(), path.c_str(), kJpegQuality); },
                    IMG_GetError);
}

void WritePng(const Canvas& canvas, const std::string& path) {
  std::vector<std::uint8_t> rgb = canvas.Rgb();
  auto surface = WrapRgb(canvas, rgb);
  core::WriteOrFail(path, [&] { return IMG_SavePNG(surface.get(), path.c_str()); }, IMG_GetError);
}

}  // namespace marionette::assets
