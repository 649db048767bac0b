#pragma once
// PNG decoding through libpng's simplified interface, which reports its
// errors and warnings to the caller and prints nothing of its own.
#include <cstdint>
#include <span>
#include <string>

#include "platform/gdi/gdi.h"

namespace platform {

// The picture in the PNG bytes; whatever follows the end chunk is not read.
// A PNG that cannot be decoded (a bad checksum, a broken stream, cut short)
// is a core::FileError naming `path` and libpng's reason.
Bitmap DecodePng(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace platform
