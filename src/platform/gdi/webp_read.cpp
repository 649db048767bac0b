/*
 * Has libwebp write its pixels straight into the bitmap's own storage, so a picture needs no
 * second buffer and nothing of libwebp's has to be freed.
 */
#include "platform/gdi/webp_read.h"

#include <webp/decode.h>

#include "core/errors.h"

namespace platform {

static_assert(sizeof(Rgba8) == 4, "libwebp writes RGBA bytes straight into the bitmap");

// The results are written only when libwebp accepts the bytes; on false they keep the caller's
// values.
bool WebPSize(std::span<const std::uint8_t> bytes, int& width, int& height, bool& animated) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) return false;
  width = features.width;
  height = features.height;
  animated = features.has_animation != 0;
  return true;
}

Bitmap DecodeWebP(const std::string& path, std::span<const std::uint8_t> bytes, const PictureHeader& header) {
  Bitmap bitmap{header.width, header.height, std::vector<Rgba8>(static_cast<std::size_t>(header.width) * header.height)};
  const std::size_t stride = static_cast<std::size_t>(header.width) * sizeof(Rgba8);
  auto* out = reinterpret_cast<std::uint8_t*>(bitmap.pixels.data());
  // The size given bounds the writing: 10 by 4 pixels make a stride of 40 and 160 bytes in all.
  if (WebPDecodeRGBAInto(bytes.data(), bytes.size(), out, stride * header.height, static_cast<int>(stride)) == nullptr) {
    throw core::FileError(path, "cannot be decoded: its WebP data is damaged or cut short");
  }
  return bitmap;
}

}  // namespace platform
