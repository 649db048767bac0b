#pragma once
// Puts RGB565 pictures on an SDL surface of the screen's own pixel format:
// scaled to fit with the aspect kept (nearest texel), centred between black
// bars. The CPU does it all, with no renderer: SDL's window surface reaches the
// X server as one shared-memory image. Only what changed from the picture
// before is drawn again (a walking character changes a small part).
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform {

// The largest rectangle of the picture's aspect that fits the screen, centred.
SDL_Rect LetterboxOf(int picture_width, int picture_height, int screen_width, int screen_height);

// The smallest rectangle holding both; an empty one adds nothing.
SDL_Rect UnionOf(const SDL_Rect& a, const SDL_Rect& b);

class SurfaceBlit {
 public:
  // True for the packed 16- and 32-bit RGB formats (SDL_PIXELFORMAT_*).
  static bool Supports(Uint32 format);

  // Lays out pictures of this size on `surface` and paints it all black; the
  // next Draw draws the whole picture. Allocates; Draw does not.
  void Fit(SDL_Surface& surface, int width, int height);
  bool Fits(const SDL_Surface& surface, int width, int height) const;

  // The picture, `pitch` pixels per row, of the size last fitted. Returns the
  // part of the surface that changed (w and h 0 when nothing did).
  SDL_Rect Draw(const std::uint16_t* pixels, int pitch, SDL_Surface& surface);

 private:
  template <typename Pixel>
  SDL_Rect DrawRows(const std::uint16_t* pixels, int pitch, SDL_Surface& surface);
  const std::uint32_t* Convert(const std::uint16_t* source, int first, int last);
  template <typename Pixel, typename Texel>
  void Place(const Texel* row, Pixel* target, int from, int to) const;

  const SDL_Surface* surface_ = nullptr;
  int surface_width_ = 0, surface_height_ = 0;
  int width_ = 0, height_ = 0;
  SDL_Rect area_{};
  // The surface's format: each widened 8-bit channel loses its low bits and
  // moves to its place; alpha, where there is one, is opaque.
  struct Channel {
    int loss = 0, shift = 0;
  };
  Channel red_, green_, blue_;
  std::uint32_t alpha_ = 0;
  bool same_format_ = false;
  std::vector<int> source_column_;  // per column of the area
  // Per picture column / row, the first column / row of the area showing it
  // (one more entry: the area's end).
  std::vector<int> first_column_, first_row_;
  std::vector<std::uint32_t> row_;    // one picture row in the surface's format
  std::vector<std::uint16_t> shown_;  // the picture drawn last, rows packed
  bool draw_all_ = false;
};

}  // namespace platform
