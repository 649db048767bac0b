#pragma once
// PNG decoding through libpng's progressive reader, fed from memory: rows
// come out as the compressed data is inflated, and inflating stops at the
// last row, so a stream that would inflate to far more than the picture's
// rows costs no more than the rows. libpng's messages are replaced by ours.
#include <cstdint>
#include <span>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/picture_reader.h"

namespace platform {

// The picture in the PNG bytes, whose header ReadPictureHeader has taken,
// as 8-bit RGBA (palette, grey, 16-bit and transparency expanded or scaled;
// colour-space chunks are not applied, as glTF says). Whatever follows the
// last row is not read. A PNG that cannot be decoded (a bad checksum, a
// broken stream, cut short) is a core::FileError naming `path` and the fault
// in our words.
Bitmap DecodePng(const std::string& path, std::span<const std::uint8_t> bytes, const PictureHeader& header);

}  // namespace platform
