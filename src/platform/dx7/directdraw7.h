#pragma once
// The DirectDraw object: the cooperative level with its window, the display
// mode, and the surfaces.
#include <cstdint>
#include <memory>

#include "platform/dx7/display.h"
#include "platform/dx7/display_driver.h"
#include "platform/dx7/records.h"

class DirectDrawSurface7;
class Direct3D7;

class DirectDraw7 {
 public:
  explicit DirectDraw7(platform::DisplayDriver driver);

  // Binds the display to the window (may be none: headless). Full-screen
  // levels must be exclusive.
  void SetCooperativeLevel(HWND window, std::uint32_t flags);
  // Needs the exclusive level; 16 bits per pixel; any refresh rate.
  void SetDisplayMode(std::int32_t width, std::int32_t height, std::int32_t bits_per_pixel,
                      std::int32_t refresh_rate, std::uint32_t flags);
  // A primary flipping chain (one back buffer), a 16-bit depth buffer, a
  // texture or an offscreen surface, as the description asks.
  std::shared_ptr<DirectDrawSurface7> CreateSurface(const DDSURFACEDESC2& desc);
  std::shared_ptr<Direct3D7> GetDirect3D() const;

 private:
  std::shared_ptr<DirectDrawSurface7> CreatePrimary(const DDSURFACEDESC2& desc);
  std::shared_ptr<DirectDrawSurface7> CreateSized(const DDSURFACEDESC2& desc);

  platform::DisplayDriver driver_;
  std::shared_ptr<platform::Display> display_;
};
