/*
 * Validates display settings and surface descriptions and creates surfaces from them. One Display
 * object is shared with every surface made here, so they all see the window and mode set through
 * this object. The order matters for a primary surface: SetCooperativeLevel with the exclusive
 * level, then SetDisplayMode, then CreateSurface, which takes the primary's size from the mode.
 * Other surfaces bring their own size and need no mode.
 */
#include "platform/dx7/directdraw7.h"

#include "core/errors.h"
#include "platform/dx7/constants.h"
#include "platform/dx7/direct3d7.h"
#include "platform/dx7/surface.h"
#include "platform/surface_size.h"

namespace {

using platform::kMaxSurfaceSide;

[[noreturn]] void Refuse(const std::string& reason) { throw core::PlatformError("CreateSurface", reason); }

// Compares bit count and channel masks only; the flags and the FOURCC code are left to the caller.
bool SameRgbFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b) {
  return a.dwRGBBitCount == b.dwRGBBitCount && a.dwRBitMask == b.dwRBitMask &&
         a.dwGBitMask == b.dwGBitMask && a.dwBBitMask == b.dwBBitMask &&
         a.dwRGBAlphaBitMask == b.dwRGBAlphaBitMask;
}

// The 16-bit colour format a description asks for (the display's when none).
platform::PixelFormat ColourFormat(const DDSURFACEDESC2& desc) {
  if ((desc.dwFlags & DDSD_PIXELFORMAT) == 0) return platform::PixelFormat::Rgb565;
  const DDPIXELFORMAT& f = desc.ddpfPixelFormat;
  // A FOURCC format is turned away even if its masks happen to match. Whatever matches neither
  // layout falls through to Refuse, which throws.
  if ((f.dwFlags & DDPF_FOURCC) == 0 && f.dwFourCC == 0) {
    if (SameRgbFormat(f, platform::Rgb565Format())) return platform::PixelFormat::Rgb565;
    if (SameRgbFormat(f, platform::Argb4444Format())) return platform::PixelFormat::Argb4444;
  }
  Refuse("unsupported pixel format (RGB565 and ARGB4444 only)");
}

}  // namespace

DirectDraw7::DirectDraw7(platform::DisplayDriver driver)
    : driver_(std::move(driver)), display_(std::make_shared<platform::Display>()) {}

void DirectDraw7::SetCooperativeLevel(HWND window, std::uint32_t flags) {
  const bool full_screen = (flags & DDSCL_FULLSCREEN) != 0;
  const bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
  // Refuses full-screen without exclusive, exclusive without full-screen, and neither of them
  // unless DDSCL_NORMAL is given.
  if (full_screen != exclusive || (!full_screen && (flags & DDSCL_NORMAL) == 0)) {
    throw core::PlatformError("SetCooperativeLevel", "full-screen and exclusive go together");
  }
  display_->window = window;
  display_->exclusive = exclusive;
}

void DirectDraw7::SetDisplayMode(std::int32_t width, std::int32_t height,
                                 std::int32_t bits_per_pixel, std::int32_t, std::uint32_t) {
  if (!display_->exclusive) {
    throw core::PlatformError("SetDisplayMode", "needs the exclusive cooperative level");
  }
  if (bits_per_pixel != 16 || width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
    throw core::PlatformError("SetDisplayMode", "unsupported mode (16 bits per pixel only)");
  }
  // From here on CreatePrimary is allowed; nothing in this class clears the flag again, not even a
  // return to the normal level.
  display_->mode_set = true;
  display_->width = width;
  display_->height = height;
}

std::shared_ptr<DirectDrawSurface7> DirectDraw7::CreateSurface(const DDSURFACEDESC2& desc) {
  // The capability bits count only if DDSD_CAPS marks them as filled in, so this test precedes the
  // choice between primary and sized surfaces.
  if ((desc.dwFlags & DDSD_CAPS) == 0) Refuse("the description has no capabilities");
  if ((desc.ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) != 0) return CreatePrimary(desc);
  return CreateSized(desc);
}

std::shared_ptr<DirectDrawSurface7> DirectDraw7::CreatePrimary(const DDSURFACEDESC2& desc) {
  const std::uint32_t caps = desc.ddsCaps.dwCaps;
  if (!display_->mode_set) Refuse("no display mode is set");
  const bool chain = (caps & DDSCAPS_FLIP) != 0;
  // dwBackBufferCount is read only once its flag shows it was filled in. Without DDSCAPS_FLIP
  // these fields are ignored and a single surface results.
  if (chain && ((caps & DDSCAPS_COMPLEX) == 0 || (desc.dwFlags & DDSD_BACKBUFFERCOUNT) == 0 ||
                desc.dwBackBufferCount != 1)) {
    Refuse("a flipping chain has exactly one back buffer");
  }
  const auto make = [&](std::uint32_t surface_caps) {
    return std::make_shared<DirectDrawSurface7>(display_->width, display_->height,
                                                platform::PixelFormat::Rgb565, platform::Rgb565Format(),
                                                DDSCAPS2{surface_caps, 0, 0, 0}, display_);
  };
  auto primary = make(caps);
  // The back buffer inherits the primary's other capabilities, so asking for DDSCAPS_3DDEVICE on
  // the chain makes the back buffer a possible render target as well. The primary holds the
  // reference that keeps it alive.
  if (chain) primary->attached_.push_back(make((caps & ~DDSCAPS_PRIMARYSURFACE) | DDSCAPS_BACKBUFFER));
  return primary;
}

std::shared_ptr<DirectDrawSurface7> DirectDraw7::CreateSized(const DDSURFACEDESC2& desc) {
  const std::uint32_t caps = desc.ddsCaps.dwCaps;
  if ((desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) ||
      desc.dwWidth < 1 || desc.dwHeight < 1) {
    Refuse("the description gives no size");
  }
  // Checked while the sizes are still unsigned, so the conversion to int below cannot overflow.
  if (desc.dwWidth > kMaxSurfaceSide || desc.dwHeight > kMaxSurfaceSide) {
    Refuse("larger than " + std::to_string(kMaxSurfaceSide) + " pixels on a side");
  }
  const int width = int(desc.dwWidth), height = int(desc.dwHeight);
  // The depth test comes first, so a description with DDSCAPS_ZBUFFER yields a depth buffer
  // whatever other capabilities it names.
  if ((caps & DDSCAPS_ZBUFFER) != 0) {
    const DDPIXELFORMAT& f = desc.ddpfPixelFormat;
    if ((desc.dwFlags & DDSD_PIXELFORMAT) == 0 || (f.dwFlags & DDPF_ZBUFFER) == 0 ||
        f.dwZBufferBitDepth != 16) {
      Refuse("unsupported depth format (16 bits only)");
    }
    return std::make_shared<DirectDrawSurface7>(width, height, platform::PixelFormat::Depth16, f,
                                                desc.ddsCaps, display_);
  }
  if ((caps & (DDSCAPS_TEXTURE | DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE)) == 0) {
    Refuse("unsupported surface capabilities");
  }
  const platform::PixelFormat format = ColourFormat(desc);
  // ARGB4444 is left to textures and offscreen surfaces, since Direct3DDevice7 accepts only RGB565
  // targets.
  if ((caps & DDSCAPS_3DDEVICE) != 0 && format != platform::PixelFormat::Rgb565) {
    Refuse("render targets are RGB565");
  }
  // The surface gets the full standard description rather than the caller's, which may be absent
  // or have been matched on its masks alone.
  DDPIXELFORMAT pixel_format = format == platform::PixelFormat::Rgb565 ? platform::Rgb565Format()
                                                                       : platform::Argb4444Format();
  return std::make_shared<DirectDrawSurface7>(width, height, format, pixel_format, desc.ddsCaps,
                                              display_);
}

std::shared_ptr<Direct3D7> DirectDraw7::GetDirect3D() const {
  return std::make_shared<Direct3D7>(driver_);
}
