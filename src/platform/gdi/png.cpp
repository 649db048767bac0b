#include "platform/gdi/png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "core/errors.h"

namespace platform {

void WritePng(const std::string& path, const PixelView& picture) {
  std::vector<std::uint8_t> rgb(std::size_t(picture.width) * picture.height * 3);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const Rgba8 c = ToRgba8(picture.At(x, y), picture.format);
      std::uint8_t* out = &rgb[(std::size_t(y) * picture.width + x) * 3];
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
    }
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      rgb.data(), picture.width, picture.height, 24, picture.width * 3, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) throw core::FileError(path, std::string("cannot be made: ") + SDL_GetError());
  const int result = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (result != 0) throw core::FileError(path, std::string("cannot be written: ") + IMG_GetError());
}

}  // namespace platform
