/*
 * Makes 16-bit texture surfaces, blank or filled from a picture. CreateTexture has
 * TextureDescription pick a pixel format and memory placement from Device, then creates the blank
 * surface itself or passes the description down through LoadImageSurface and MakeImageSurface to
 * MakePictureSurface, which completes the size and stretches the picture over the surface. DDraw
 * must exist before a surface can be made; without Device a description still comes back, its
 * format unsearched. Failures are swallowed on the blank path, while a failed picture goes to
 * ShutDown.
 */
#include "graphics/texture_loader.h"

#include <cmath>

#include "core/checked.h"
#include "core/errors.h"
#include "graphics/display_objects.h"
#include "graphics/need.h"
#include "platform/dx7/constants.h"
#include "platform/dx7/device.h"
#include "platform/dx7/directdraw7.h"
#include "platform/dx7/enumerations.h"
#include "platform/dx7/surface.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/picture.h"
#include "shell/shutdown.h"

namespace marionette {
namespace {

constexpr const char* kSoftwareDevice = "IID_IDirect3DRGBDevice";

// Runs one step of the loader; its failure is ignored and the loader goes on.
template <class Step>
bool Attempt(Step step) {
  try {
    step();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Alpha is judged by the mask, not by the flags: a 16-bit entry with mask 0xF000 passes only when
// alpha is wanted, one with mask 0 only when it is not.
bool Accepted(const DDPIXELFORMAT& f, bool alpha) {
  return f.dwRGBBitCount == 16 && f.dwFourCC == 0 && (f.dwRGBAlphaBitMask != 0) == alpha;
}

}  // namespace

// A HiMetric unit is 0.01 mm and a centimetre is about 567 twips, so 0.001 * 567 turns the size
// into twips. At 15 twips a pixel, 2540 (one inch) gives 1440.18 twips, then 96.012, rounded to
// 96.
std::int32_t HiMetricToPixels(std::int32_t himetric, int twips_per_pixel) {
  // Nearest, ties to even (the default rounding mode).
  return core::ToInt32(static_cast<std::int64_t>(
      std::nearbyint(static_cast<double>(himetric) * 0.001 * 567 / twips_per_pixel)));
}

DDSURFACEDESC2 TextureDescription(std::int16_t options, std::int32_t width, std::int32_t height) {
  const bool alpha = (options & 3) != 0;
  DDSURFACEDESC2 desc;
  desc.dwFlags = DDSD_CAPS | DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE;
  // One zero leaves both sizes out: for 256 x 0 neither is set here, and MakePictureSurface takes
  // both from the picture.
  if (width != 0 && height != 0) {
    desc.dwFlags |= DDSD_HEIGHT | DDSD_WIDTH;
    desc.dwHeight = static_cast<std::uint32_t>(height);
    desc.dwWidth = static_cast<std::uint32_t>(width);
  }

  // The first 16-bit format without FourCC whose alpha matches the wish;
  // failing that, the entry read last. Without a list (or its count) there
  // is nothing to search, and the all-zero format goes on.
  std::shared_ptr<Direct3DEnumPixelFormats> formats;
  std::int32_t count = 0;
  if (Attempt([&] { formats = Need(Device, "GetTextureFormatsEnum").GetTextureFormatsEnum(); })) {
    if (!Attempt([&] { count = formats->GetCount(); })) count = 0;
  }
  for (std::int32_t i = 1; i <= count; ++i) {
    Attempt([&] { formats->GetItem(i, desc.ddpfPixelFormat); });
    if (Accepted(desc.ddpfPixelFormat, alpha)) break;
  }
  desc.ddpfPixelFormat.dwFlags = alpha ? DDPF_RGB | DDPF_ALPHAPIXELS : DDPF_RGB;

  std::string guid;
  Attempt([&] { guid = Need(Device, "GetDeviceGuid").GetDeviceGuid(); });
  // The software device gets its texture in system memory; any other names no memory and leaves
  // placement to Direct3D's texture manager.
  if (guid == kSoftwareDevice) {
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;
    desc.ddsCaps.dwCaps2 = 0;
  } else {
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
  }
  desc.dwTextureStage = 0;
  return desc;
}

std::shared_ptr<DirectDrawSurface7> CreateTexture(const std::string& path, std::int16_t options,
                                                  std::int32_t width, std::int32_t height) {
  DDSURFACEDESC2 desc = TextureDescription(options, width, height);
  std::shared_ptr<DirectDrawSurface7> texture;
  if (path.empty()) {
    Attempt([&] { texture = Need(DDraw, "CreateSurface").CreateSurface(desc); });
  } else {
    texture = LoadImageSurface(path, desc);
  }
  return texture;
}

std::shared_ptr<DirectDrawSurface7> LoadImageSurface(const std::string& path, DDSURFACEDESC2& desc) {
  try {
    return MakeImageSurface(path, desc);
  } catch (const std::exception& error) {
    ShutDown(error);
  }
}

std::shared_ptr<DirectDrawSurface7> MakeImageSurface(const std::string& path, DDSURFACEDESC2& desc) {
  return MakePictureSurface(*platform::LoadPicture(path), desc);
}

std::shared_ptr<DirectDrawSurface7> MakePictureSurface(const platform::StdPicture& picture, DDSURFACEDESC2& desc) {
  const std::int32_t pixel_width = HiMetricToPixels(picture.Width, platform::kTwipsPerPixel);
  const std::int32_t pixel_height = HiMetricToPixels(picture.Height, platform::kTwipsPerPixel);
  if (desc.dwFlags == 0) desc.dwFlags = DDSD_CAPS;
  desc.dwFlags |= DDSD_HEIGHT | DDSD_WIDTH;
  if (desc.ddsCaps.dwCaps == 0) desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  // Each side is filled in separately, in the caller's own record: a description of 256 x 0 with a
  // 96 x 48 picture becomes 256 x 48.
  if (desc.dwWidth == 0) desc.dwWidth = static_cast<std::uint32_t>(pixel_width);
  if (desc.dwHeight == 0) desc.dwHeight = static_cast<std::uint32_t>(pixel_height);
  const std::shared_ptr<DirectDrawSurface7> surface = Need(DDraw, "CreateSurface").CreateSurface(desc);

  const HDC memory = CreateCompatibleDC(nullptr);
  SelectObject(memory, picture.Handle);
  // The surface stays locked while its device context is out, so ReleaseDC has to come before the
  // texture is drawn with.
  const HDC target = surface->GetDC();
  StretchBlt(target, 0, 0, int(desc.dwWidth), int(desc.dwHeight), memory, 0, 0, pixel_width,
             pixel_height, SRCCOPY);
  surface->ReleaseDC(target);
  DeleteDC(memory);
  return surface;
}

}  // namespace marionette
