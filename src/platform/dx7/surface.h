#pragma once
// A DirectDraw surface: real 16-bit pixel memory in its own format (RGB565
// for the display and most textures, ARGB4444 for textures with alpha,
// 16-bit depth for depth buffers), surfaces attached to it, a drawing
// context on its pixels, text, and for a primary surface the flip.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/dx7/display.h"
#include "platform/dx7/records.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/pixels.h"
#include "platform/gdi/text.h"
#include "platform/raster/texture_quads.h"

// Drawing a device has taken on and not done yet (see device.h).
class PendingDrawing {
 public:
  virtual void Finish() = 0;

 protected:
  ~PendingDrawing() = default;
};

class DirectDrawSurface7 {
 public:
  // Made by DirectDraw7::CreateSurface from a checked description.
  DirectDrawSurface7(int width, int height, platform::PixelFormat format, const DDPIXELFORMAT& pixel_format,
                     const DDSCAPS2& caps, std::shared_ptr<platform::Display> display);

  // The first attached surface that has all the capabilities asked for.
  std::shared_ptr<DirectDrawSurface7> GetAttachedSurface(const DDSCAPS2& caps) const;
  // Attaches a depth buffer of the same size.
  void AddAttachedSurface(const std::shared_ptr<DirectDrawSurface7>& surface);
  void GetSurfaceDesc(DDSURFACEDESC2& desc) const;

  // A drawing context on the pixels, one at a time, until ReleaseDC.
  HDC GetDC();
  void ReleaseDC(const HDC& dc);

  // Fills the rectangle (an all-zero one: the whole surface) with a value in
  // the surface's own pixel format.
  void BltColorFill(const RECT& rect, std::uint32_t colour);

  // Text colour as a Windows colour value, 0x00BBGGRR.
  void SetForeColor(std::int32_t colour);
  // Text with its top-left corner at (x, y), on a transparent background;
  // `at_current_position` is not supported and must be false.
  void DrawText(std::int32_t x, std::int32_t y, std::string_view utf8, bool at_current_position);
  // Not the platform's (its font objects): the text's height in pixels from
  // now on, platform::kTextPixelSize until set.
  void SetTextPixelSize(int pixel_size) { text_pixel_size_ = pixel_size; }

  // Primary surface: swaps the pictures of it and its back buffer and hands
  // the new front picture to the window, if there is one. Only the attached
  // back buffer may be given as the target (or none).
  void Flip(const std::shared_ptr<DirectDrawSurface7>& target, std::uint32_t flags);

  // Not the platform's: what the device, tests and tools read.
  int Width() const { return pixels_->width; }
  int Height() const { return pixels_->height; }
  platform::PixelFormat Format() const { return pixels_->format; }
  const DDSCAPS2& Caps() const { return caps_; }
  platform::PixelView Pixels() const;
  // Drawing straight into the pixels; marks texels changed.
  platform::PixelBuffer& WritablePixels();
  // The same for the device, which draws into the pixels itself: its own
  // pending drawing is not finished first.
  platform::PixelBuffer& DevicePixels();
  // A device's drawing that reads or writes this surface and is not done
  // yet: everything above that touches the pixels (the drawing context,
  // fills, text, Flip, Pixels, WritablePixels) has it finished first. Null
  // when none; the device sets and clears it.
  void SetPendingDrawing(PendingDrawing* drawing) { pending_ = drawing; }
  PendingDrawing* GetPendingDrawing() const { return pending_; }
  bool HasDC() const { return dc_ != nullptr; }
  std::shared_ptr<DirectDrawSurface7> DepthBuffer() const;
  // Texture surfaces: the sampling layout, rebuilt if the texels changed.
  const platform::raster::TextureView& SamplingView();

 private:
  friend class DirectDraw7;  // attaches the back buffer of a flipping chain
  void RequireNoDC(const char* operation) const;
  void FinishPendingDrawing() const;

  std::shared_ptr<platform::PixelBuffer> pixels_;
  DDPIXELFORMAT pixel_format_;
  DDSCAPS2 caps_;
  std::shared_ptr<platform::Display> display_;
  std::vector<std::shared_ptr<DirectDrawSurface7>> attached_;
  HDC dc_;
  platform::Rgba8 fore_colour_{0, 0, 0, 255};
  int text_pixel_size_ = platform::kTextPixelSize;
  std::optional<platform::raster::TextureQuads> quads_;
  bool texels_changed_ = true;
  PendingDrawing* pending_ = nullptr;
};
