#pragma once
// WebP decoding through libwebp, into memory sized from the header.
#include <cstdint>
#include <span>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/picture_reader.h"

namespace platform {

// Width and height of a still WebP picture; false for bytes libwebp does
// not take as one, `animated` set for an animation.
bool WebPSize(std::span<const std::uint8_t> bytes, int& width, int& height, bool& animated);

// The picture, whose header ReadPictureHeader has taken, as 8-bit RGBA; a
// core::FileError naming `path` when its data cannot be decoded.
Bitmap DecodeWebP(const std::string& path, std::span<const std::uint8_t> bytes, const PictureHeader& header);

}  // namespace platform
