#include "platform/gdi/png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <vector>

#include "core/errors.h"
#include "core/write_failure.h"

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
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), picture.width, picture.height, 24,
                                         picture.width * 3, SDL_PIXELFORMAT_RGB24),
      SDL_FreeSurface);
  if (!surface) throw core::FileError(path, std::string("cannot be made: ") + SDL_GetError());
  core::WriteOrFail(path, [&] { return IMG_SavePNG(surface.get(), path.c_str()); }, IMG_GetError);
}

}  // namespace platform
