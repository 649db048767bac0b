#pragma once
// SDL's surfaces and pixel formats as plain pixel views, for SurfaceBlit.
#include <SDL.h>

#include <optional>

#include "platform/window/screen_pixels.h"

namespace platform {

// The layout of an SDL_PIXELFORMAT_*; nothing unless it is packed 16- or 32-bit RGB.
std::optional<PixelLayout> PixelLayoutOf(Uint32 format);

// The surface's pixels; raises core::PlatformError for a format PixelLayoutOf refuses.
ScreenPixels ViewOf(SDL_Surface& surface);

SDL_Rect SdlRectOf(const PixelRect& rect);

}  // namespace platform
