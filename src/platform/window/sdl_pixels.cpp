/*
 * Turns SDL's pixel formats and surfaces into the plain views SurfaceBlit draws on. PixelLayoutOf
 * answers an unusable format with nothing, so SdlWindow can test a window before choosing its
 * surface, while ViewOf throws for the same format.
 */
#include "platform/window/sdl_pixels.h"

#include <string>

#include "core/errors.h"

namespace platform {

std::optional<PixelLayout> PixelLayoutOf(Uint32 format) {
  const int bytes = SDL_BYTESPERPIXEL(format);
  if (!SDL_ISPIXELFORMAT_PACKED(format) || (bytes != 2 && bytes != 4)) return std::nullopt;
  int bits = 0;
  PixelLayout layout{bytes};
  if (SDL_PixelFormatEnumToMasks(format, &bits, &layout.red_mask, &layout.green_mask,
                                 &layout.blue_mask, &layout.alpha_mask) != SDL_TRUE) {
    return std::nullopt;
  }
  return layout;
}

ScreenPixels ViewOf(SDL_Surface& surface) {
  const std::optional<PixelLayout> layout = PixelLayoutOf(surface.format->format);
  if (!layout) {
    throw core::PlatformError("SurfaceBlit::Fit",
                              std::string("cannot write pixels of format ") +
                                  SDL_GetPixelFormatName(surface.format->format));
  }
  // The view borrows the surface's memory, so it must not be used after the surface is gone.
  return {surface.pixels, surface.w, surface.h, surface.pitch, *layout};
}

SDL_Rect SdlRectOf(const PixelRect& rect) { return {rect.x, rect.y, rect.w, rect.h}; }

}  // namespace platform
