/*
 * Holds a surface's 16-bit pixels and orders the access to them. Fills, text and Flip refuse to
 * run while a drawing context is out, then have a device's unfinished drawing done before they
 * touch the pixels. Fills, text and a released context set texels_changed_, and SamplingView
 * rebuilds the texture layout only when that flag is set. DevicePixels skips the finishing step,
 * so the device can go on adding to its own drawing.
 */
#include "platform/dx7/surface.h"

#include <algorithm>

#include "core/errors.h"
#include "platform/dx7/constants.h"
#include "platform/gdi/text.h"

namespace {

platform::raster::TexelFormat TexelFormatOf(platform::PixelFormat format) {
  return format == platform::PixelFormat::Argb4444 ? platform::raster::TexelFormat::Argb4444
                                                   : platform::raster::TexelFormat::Rgb565;
}

}  // namespace

DirectDrawSurface7::DirectDrawSurface7(int width, int height, platform::PixelFormat format,
                                       const DDPIXELFORMAT& pixel_format, const DDSCAPS2& caps,
                                       std::shared_ptr<platform::Display> display)
    : pixels_(std::make_shared<platform::PixelBuffer>(width, height, format)),
      pixel_format_(pixel_format),
      caps_(caps),
      display_(std::move(display)) {
  // Only texture surfaces get a sampling layout; SamplingView takes its absence to mean the
  // surface is no texture.
  if ((caps.dwCaps & DDSCAPS_TEXTURE) != 0) quads_.emplace(width, height, TexelFormatOf(format));
}

std::shared_ptr<DirectDrawSurface7> DirectDrawSurface7::GetAttachedSurface(const DDSCAPS2& caps) const {
  for (const auto& surface : attached_) {
    // Every requested bit must be present and extra ones do no harm, so a request with neither
    // word set matches the first attached surface.
    if ((surface->caps_.dwCaps & caps.dwCaps) == caps.dwCaps &&
        (surface->caps_.dwCaps2 & caps.dwCaps2) == caps.dwCaps2) {
      return surface;
    }
  }
  throw core::PlatformError("GetAttachedSurface", "no attached surface has those capabilities");
}

void DirectDrawSurface7::AddAttachedSurface(const std::shared_ptr<DirectDrawSurface7>& surface) {
  if (!surface || (surface->caps_.dwCaps & DDSCAPS_ZBUFFER) == 0) {
    throw core::PlatformError("AddAttachedSurface", "only a depth buffer can be attached");
  }
  if (surface->Width() != Width() || surface->Height() != Height()) {
    throw core::PlatformError("AddAttachedSurface", "the depth buffer's size differs");
  }
  // DepthBuffer returns the first match, so a second one would never be found.
  if (DepthBuffer()) throw core::PlatformError("AddAttachedSurface", "a depth buffer is attached already");
  attached_.push_back(surface);
}

void DirectDrawSurface7::GetSurfaceDesc(DDSURFACEDESC2& desc) const {
  desc = DDSURFACEDESC2{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  desc.dwWidth = std::uint32_t(Width());
  desc.dwHeight = std::uint32_t(Height());
  desc.lPitch = 2 * Width();
  desc.ddpfPixelFormat = pixel_format_;
  desc.ddsCaps = caps_;
}

HDC DirectDrawSurface7::GetDC() {
  RequireNoDC("GetDC");
  FinishPendingDrawing();
  dc_ = std::make_shared<platform::DeviceContext>(pixels_);
  return dc_;
}

void DirectDrawSurface7::ReleaseDC(const HDC& dc) {
  if (!dc_ || dc != dc_) throw core::PlatformError("ReleaseDC", "not this surface's drawing context");
  dc_.reset();
  // What was drawn through the context is not tracked, so the texels count as changed even if
  // nothing was.
  texels_changed_ = true;
}

void DirectDrawSurface7::RequireNoDC(const char* operation) const {
  if (dc_) throw core::PlatformError(operation, "the surface's drawing context is out");
}

void DirectDrawSurface7::FinishPendingDrawing() const {
  // PendingSurfaces::Finish clears pending_ through SetPendingDrawing, so a second call does
  // nothing until more drawing is kept.
  if (pending_ != nullptr) pending_->Finish();
}

void DirectDrawSurface7::BltColorFill(const RECT& rect, std::uint32_t colour) {
  RequireNoDC("BltColorFill");
  RECT area = rect;
  if (area.left == 0 && area.top == 0 && area.right == 0 && area.bottom == 0) {
    area = {0, 0, Width(), Height()};
  }
  // Right and bottom are exclusive, so they may equal the width and height; an empty rectangle,
  // such as left equal to right, passes and fills nothing.
  if (area.left < 0 || area.top < 0 || area.right > Width() || area.bottom > Height() ||
      area.left > area.right || area.top > area.bottom) {
    throw core::PlatformError("BltColorFill", "rectangle outside the surface");
  }
  FinishPendingDrawing();
  // Only the low 16 bits count: 0x1F800 fills with 0xF800.
  const auto value = static_cast<std::uint16_t>(colour);
  for (int y = area.top; y < area.bottom; ++y) {
    std::fill(pixels_->Row(y) + area.left, pixels_->Row(y) + area.right, value);
  }
  texels_changed_ = true;
}

void DirectDrawSurface7::SetForeColor(std::int32_t colour) {
  const auto c = static_cast<std::uint32_t>(colour);
  // Red is the lowest byte: 0x000080FF gives red 255, green 128, blue 0.
  fore_colour_ = {std::uint8_t(c & 0xFF), std::uint8_t(c >> 8 & 0xFF), std::uint8_t(c >> 16 & 0xFF), 255};
}

void DirectDrawSurface7::DrawText(std::int32_t x, std::int32_t y, std::string_view utf8,
                                  bool at_current_position) {
  RequireNoDC("DrawText");
  if (at_current_position) throw core::PlatformError("DrawText", "the current position is not kept");
  FinishPendingDrawing();
  platform::DrawText(*pixels_, x, y, utf8, fore_colour_, text_pixel_size_);
  texels_changed_ = true;
}

void DirectDrawSurface7::Flip(const std::shared_ptr<DirectDrawSurface7>& target, std::uint32_t) {
  if ((caps_.dwCaps & DDSCAPS_PRIMARYSURFACE) == 0 || (caps_.dwCaps & DDSCAPS_FLIP) == 0) {
    throw core::PlatformError("Flip", "not a flipping primary surface");
  }
  // Throws when no back buffer is attached. The checks all come before the swap, so a refused flip
  // leaves both pictures as they were.
  const std::shared_ptr<DirectDrawSurface7> back =
      GetAttachedSurface(DDSCAPS2{DDSCAPS_BACKBUFFER, 0, 0, 0});
  if (target && target != back) throw core::PlatformError("Flip", "target is not the back buffer");
  RequireNoDC("Flip");
  back->RequireNoDC("Flip");
  FinishPendingDrawing();
  back->FinishPendingDrawing();
  // Only the buffer pointers change hands, so no pixels are copied; the old front picture becomes
  // the back buffer's content.
  std::swap(pixels_, back->pixels_);
  if (display_->window != nullptr) {
    display_->window->Present(pixels_->pixels.data(), Width(), Height(), pixels_->width);
  }
}

platform::PixelView DirectDrawSurface7::Pixels() const {
  FinishPendingDrawing();
  return pixels_->View();
}

platform::PixelBuffer& DirectDrawSurface7::WritablePixels() {
  FinishPendingDrawing();
  return DevicePixels();
}

platform::PixelBuffer& DirectDrawSurface7::DevicePixels() {
  // Set when the reference is handed out, so writes through one kept past a later SamplingView
  // call go unnoticed; ask again before each round of drawing.
  texels_changed_ = true;
  return *pixels_;
}

std::shared_ptr<DirectDrawSurface7> DirectDrawSurface7::DepthBuffer() const {
  for (const auto& surface : attached_) {
    if ((surface->caps_.dwCaps & DDSCAPS_ZBUFFER) != 0) return surface;
  }
  return nullptr;
}

const platform::raster::TextureView& DirectDrawSurface7::SamplingView() {
  if (!quads_) throw core::PlatformError("SetTexture", "not a texture surface");
  // The flag starts true, so the first call always builds the layout.
  if (texels_changed_) {
    quads_->Build(pixels_->pixels.data(), pixels_->width);
    texels_changed_ = false;
  }
  return quads_->View();
}
