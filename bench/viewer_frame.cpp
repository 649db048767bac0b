/*
 * Times the viewer's complete frame without a real window. The viewer presents its 16-bit picture
 * to a window backed by an SDL surface in memory, so conversion and placement count towards the
 * measured time.
 */
#include "viewer_frame.h"

#include <SDL.h>

#include <memory>

#include "core/errors.h"
#include "platform/window/sdl_pixels.h"
#include "platform/window/surface_blit.h"
#include "platform/window/window.h"
#include "shell/scene.h"
#include "view/viewer.h"

namespace marionette {
namespace {

// A window whose surface is plain memory: Present converts and places the
// picture as the real window does when no GPU draws for it.
class SurfaceWindow final : public platform::Window {
 public:
  explicit SurfaceWindow(DisplaySize size)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_RGB888)) {
    if (!surface_) throw core::PlatformError("SDL_CreateRGBSurfaceWithFormat", SDL_GetError());
  }
  void Present(const std::uint16_t* pixels, int width, int height, int pitch) override {
    const platform::ScreenPixels view = platform::ViewOf(*surface_);
    // The fit is kept between frames and redone only when it no longer matches the surface or
    // picture size.
    if (!blit_.Fits(view, width, height)) blit_.Fit(view, width, height);
    blit_.Draw(pixels, pitch, view);
  }

 private:
  // No events arrive here, so only the explicit key presses below steer the viewer.
  void TakeEvents(bool) override {}

  struct Free {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  };
  std::unique_ptr<SDL_Surface, Free> surface_;
  platform::SurfaceBlit blit_;
};

}  // namespace

FrameTimes MedianViewerFrameTimes(const std::string& folder, DisplaySize size, SampleCounts counts) {
  // Declared before the viewer, so it is destroyed after it.
  SurfaceWindow window(size);
  tool::Viewer viewer(window, {folder + "/" + kCharacterFile, folder, kPlayedAnimation, size});
  // Pressed once, outside the timed function; each sample then makes its own single step.
  viewer.KeyPress('p');
  return MedianFrameTimes(
      [&] {
        viewer.KeyPress('.');
        viewer.DrawFrame();
      },
      counts);
}

}  // namespace marionette
