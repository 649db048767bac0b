#pragma once
// Textures made from picture files (or blank), in a 16-bit format the device
// offers.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dx7/records.h"

class DirectDrawSurface7;
namespace platform {
struct StdPicture;
}

namespace marionette {

// A texture from the picture at `path` ("": blank), with alpha when bit 0 or
// 1 of `options` is set, `width` x `height` when both are non-zero, else the
// picture's own size. The loader's own steps ignore their failures: a blank
// texture that cannot be made is no surface. A picture that cannot be loaded
// ends the program (see LoadImageSurface).
std::shared_ptr<DirectDrawSurface7> CreateTexture(const std::string& path, std::int16_t options,
                                                  std::int32_t width, std::int32_t height);

// The description CreateTexture makes its surface from: the device's first
// 16-bit texture format matching `options`, the size when both are non-zero.
DDSURFACEDESC2 TextureDescription(std::int16_t options, std::int32_t width, std::int32_t height);

// Loads the picture, completes `desc` (size from the picture where it is 0)
// and makes a surface holding the whole picture stretched over it. Any
// failure ends the program through ShutDown.
std::shared_ptr<DirectDrawSurface7> LoadImageSurface(const std::string& path, DDSURFACEDESC2& desc);
// The same, raising its failures (core::FileError for the picture's own).
std::shared_ptr<DirectDrawSurface7> MakeImageSurface(const std::string& path, DDSURFACEDESC2& desc);
// The same for a picture already in memory (one made by a tool).
std::shared_ptr<DirectDrawSurface7> MakePictureSurface(const platform::StdPicture& picture, DDSURFACEDESC2& desc);

// The picture's size in screen pixels from its HiMetric size.
std::int32_t HiMetricToPixels(std::int32_t himetric, int twips_per_pixel);

}  // namespace marionette
