#pragma once
// The program's real window: SDL2, by default borderless and full screen on
// the desktop's own mode, titled "Form1", cursor hidden. Each Present shows the
// picture scaled to the window with its aspect kept (black bars): through a GPU
// renderer with vsync, or, when OpenGL is only a software rasteriser, drawn by
// the CPU straight on to the window's own surface.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/window/gpu_probe.h"
#include "platform/window/surface_blit.h"
#include "platform/window/window.h"
#include "platform/window/window_shape.h"

namespace platform {

class SdlWindow final : public Window {
 public:
  // Opens, raises and focuses the window. Raises core::PlatformError naming
  // the SDL call that failed, e.g. when there is no display.
  explicit SdlWindow(const WindowShape& shape = {});
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Never returns sooner than one refresh period after the last Present
  // returned, so a display without vsync does not make the program spin.
  void Present(const std::uint16_t* pixels, int width, int height, int pitch) override;

  double PixelScale() const override;

  // The window's size in pixels, as Resize reports it.
  struct PixelSize {
    int width, height;
  };
  PixelSize SizeInPixels() const;

 private:
  struct VideoSubsystem {
    VideoSubsystem();
    ~VideoSubsystem();
  };
  struct Destroy {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  };

  // SDL's events as WindowEvents; waiting in SDL_WaitEvent for the first.
  void TakeEvents(bool wait) override;
  void Translate(const SDL_Event& event);
  void TranslateText(const char* utf8);
  static std::optional<GpuProbe> StartGpuProbe();
  void ChoosePresentation();
  void FitTexture(int width, int height);
  void ShowTexture();
  void ShowOnSurface(const std::uint16_t* pixels, int width, int height, int pitch);
  void ShowBlack();

  std::optional<GpuProbe> gpu_probe_ = StartGpuProbe();  // first: before video_ opens the display
  VideoSubsystem video_;
  std::unique_ptr<SDL_Window, Destroy> window_;
  std::unique_ptr<SDL_Renderer, Destroy> renderer_;
  std::unique_ptr<SDL_Texture, Destroy> texture_;
  int texture_width_ = 0;
  int texture_height_ = 0;
  SurfaceBlit blit_;            // without a renderer
  const SDL_Surface* blit_surface_ = nullptr;  // the surface blit_ last drew on
  bool repaint_whole_ = false;  // the window was exposed or resized
  Clock::duration refresh_period_{};
};

}  // namespace platform
