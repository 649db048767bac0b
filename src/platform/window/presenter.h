#pragma once
// Where flipped pictures go: the window system shows them (or keeps them, when
// offscreen). A DirectDraw cooperative level binds to a presenter; its window
// handle is the presenter itself.
#include <cstdint>

namespace platform {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // One RGB565 picture, `pitch` pixels from one row to the next; waits until
  // the picture can be shown (vsync) where the window system has it.
  virtual void Present(const std::uint16_t* pixels, int width, int height, int pitch) = 0;
};

}  // namespace platform
