#pragma once
// PNG encoding through libpng's simplified interface (tests and tools).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/pixels.h"

namespace platform {

// The bitmap as the bytes of an RGBA PNG file.
std::vector<std::uint8_t> EncodePng(const Bitmap& picture);

// Writes a surface's picture as a PNG file; raises core::FileError when the
// file cannot be written.
void WritePng(const std::string& path, const PixelView& picture);

}  // namespace platform
