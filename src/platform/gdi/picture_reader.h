#pragma once
// The one picture reader, for the demo's files and the pictures inside glTF
// files: BMP and JPEG through SDL2_image (SDL's BMP reader, libjpeg), PNG
// through libpng's progressive reader, WebP through libwebp. The header's
// size is checked against the surfaces' before any pixel memory is taken,
// and decoding ends with the picture's last row: compressed data beyond it
// is never inflated, and bytes after the picture's end are never read. So
// memory and time follow the picture's own size, whatever its data claims.
#include <cstdint>
#include <span>
#include <string>

#include "platform/gdi/gdi.h"

namespace platform {

enum class PictureFormat { Bmp, Jpeg, Png, WebP };

struct PictureHeader {
  PictureFormat format = PictureFormat::Bmp;
  int width = 0, height = 0;
};

// What a picture's header claims. Raises core::FileError naming `name` for
// bytes that are no BMP, JPEG, PNG or WebP picture, a header cut short, a
// size of no pixels or beyond kMaxSurfaceSide on a side, a JPEG of more than
// kMostJpegScans scans, or an animated WebP.
PictureHeader ReadPictureHeader(const std::string& name, std::span<const std::uint8_t> bytes);

// The picture's pixels. Raises core::FileError naming `name` for what
// ReadPictureHeader refuses and for data that cannot be decoded, in our
// words (no decoder prints or says anything of its own).
Bitmap DecodePicture(const std::string& name, std::span<const std::uint8_t> bytes);

// Progressive JPEGs have about ten scans; each scan may cover the whole
// picture in a few bytes, so their number bounds the decoding's time.
constexpr int kMostJpegScans = 64;

}  // namespace platform
