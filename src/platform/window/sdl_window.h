#pragma once
// The program's real window: SDL2, by default borderless and full screen on
// the desktop's own mode, titled "Form1", cursor hidden. Each Present shows the
// picture scaled to the window with its aspect kept (black bars): through a GPU
// renderer with vsync, or, when OpenGL is only a software rasteriser, drawn by
// the CPU straight on to the window's own surface.
#include <SDL.h>

#include <chrono>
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

  // Arrows, Space and Escape as KeyDown / KeyUp with their virtual-key codes
  // (auto-repeat as repeated KeyDowns; Escape also as KeyPress(27)), text as
  // KeyPress, and the window manager's close request as KeyPress(27).
  void DoEvents() override;
  // Sleeps in SDL_WaitEvent until a message comes, then hands over all.
  void WaitEvents() override;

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

  void Dispatch(const SDL_Event& event);
  void SendWindowChange(const SDL_WindowEvent& event) const;
  void DispatchMouseButton(const SDL_MouseButtonEvent& event) const;
  void SendDroppedFile(char* path) const;
  void SendText(const char* utf8) const;
  static std::optional<GpuProbe> StartGpuProbe();
  void ChoosePresentation();
  void FitTexture(int width, int height);
  void ShowTexture();
  void ShowOnSurface(const std::uint16_t* pixels, int width, int height, int pitch);
  void ShowBlack();
  void PaceToRefresh();

  std::optional<GpuProbe> gpu_probe_ = StartGpuProbe();  // first: before video_ opens the display
  VideoSubsystem video_;
  std::unique_ptr<SDL_Window, Destroy> window_;
  std::unique_ptr<SDL_Renderer, Destroy> renderer_;
  std::unique_ptr<SDL_Texture, Destroy> texture_;
  int texture_width_ = 0;
  int texture_height_ = 0;
  SurfaceBlit blit_;            // without a renderer
  bool repaint_whole_ = false;  // the window was exposed or resized
  std::chrono::steady_clock::duration refresh_period_{};
  std::chrono::steady_clock::time_point last_present_{};
};

}  // namespace platform
