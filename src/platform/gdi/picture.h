#pragma once
// The host's picture loader: reads a BMP, JPEG, PNG or WebP file into a
// picture object with its size in HiMetric units (0.01 mm, at 96 pixels per
// inch) and a bitmap.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/picture_reader.h"
#include "platform/surface_size.h"

namespace platform {

// The largest picture file read: a 32-bit BMP of the largest surface, with
// room for its headers and palette. Pictures are refused above
// kMaxSurfaceSide pixels a side before any pixel memory is taken.
constexpr std::size_t kMaxPictureFileBytes =
    std::size_t{4} * kMaxSurfaceSide * kMaxSurfaceSide + (std::size_t{1} << 20);

struct StdPicture {
  std::int32_t Width = 0, Height = 0;  // HiMetric
  HBITMAP Handle;
};

// HiMetric size of a length in pixels: round(pixels x 2540 / 96).
std::int32_t PixelsToHiMetric(int pixels);

// Raises core::FileError naming the file when it is not a regular file of at
// most kMaxPictureFileBytes, or cannot be read or decoded (DecodePicture), or
// memory runs out.
std::shared_ptr<StdPicture> LoadPicture(const std::string& path);

}  // namespace platform
