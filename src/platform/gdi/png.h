#pragma once
// Writes a surface's picture as a PNG file (tests and tools).
#include <string>

#include "platform/gdi/pixels.h"

namespace platform {

// Raises core::FileError when the file cannot be written.
void WritePng(const std::string& path, const PixelView& picture);

}  // namespace platform
