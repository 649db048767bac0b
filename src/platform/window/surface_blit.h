#pragma once
// Puts RGB565 pictures on an SDL surface of the screen's own pixel format:
// scaled to fit with the aspect kept (nearest texel), centred between black
// bars. The CPU does it all, with no renderer: SDL's window surface reaches the
// X server as one shared-memory image.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

// The largest rectangle of the picture's aspect that fits the screen, centred.
SDL_Rect LetterboxOf(int picture_width, int picture_height, int screen_width, int screen_height);

class SurfaceBlit {
 public:
  // True for the packed 16- and 32-bit RGB formats (SDL_PIXELFORMAT_*).
  static bool Supports(Uint32 format);

  // Lays out pictures of this size on `surface` and paints it all black.
  // Allocates; Draw does not.
  void Fit(SDL_Surface& surface, int width, int height);
  bool Fits(const SDL_Surface& surface, int width, int height) const;

  // The picture, `pitch` pixels per row, of the size last fitted.
  void Draw(const std::uint16_t* pixels, int pitch, SDL_Surface& surface) const;

  // Where pictures land on the surface.
  const SDL_Rect& Area() const { return area_; }

 private:
  template <typename Pixel>
  void DrawRows(const std::uint16_t* pixels, int pitch, SDL_Surface& surface) const;

  const SDL_Surface* surface_ = nullptr;
  int surface_width_ = 0, surface_height_ = 0;
  int width_ = 0, height_ = 0;
  SDL_Rect area_{};
  // An RGB565 pixel in the surface's format is high_[p >> 8] | low_[p & 0xFF].
  std::array<std::uint32_t, 256> high_{}, low_{};
  bool same_format_ = false;
  std::vector<int> source_column_;  // per column of the area
  std::vector<int> source_row_;     // per row of the area
};

}  // namespace platform
