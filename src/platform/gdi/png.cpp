/*
 * Turns a surface's pixels into a PNG file by way of an opaque RGBA bitmap and an in-memory
 * encoding. The file is opened only once encoding has succeeded, so an encoding error leaves an
 * existing file untouched.
 */
#include "platform/gdi/png.h"

#include <png.h>

#include <fstream>

#include "core/errors.h"

namespace platform {
namespace {

static_assert(sizeof(Rgba8) == 4, "libpng reads RGBA bytes straight from the bitmap");

// The picture's colours, opaque: a surface's alpha is not part of its picture.
Bitmap OpaqueBitmap(const PixelView& picture) {
  Bitmap bitmap{picture.width, picture.height, {}};
  bitmap.pixels.reserve(std::size_t(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      Rgba8 colour = ToRgba8(picture.At(x, y), picture.format);
      colour.a = 255;
      bitmap.pixels.push_back(colour);
    }
  }
  return bitmap;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Bitmap& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // Both passes share `size`: with a null buffer libpng stores the bytes needed there, and with a
  // real one it reads the capacity from it and stores the length written.
  const auto encode = [&](void* out) {
    const bool done = png_image_write_to_memory(&image, out, &size, 0, picture.pixels.data(), 0, nullptr);
    if (!done) {
      const std::string reason = image.message;
      png_image_free(&image);
      throw core::PlatformError("PNG encoding", reason);
    }
  };
  encode(nullptr);  // measures
  std::vector<std::uint8_t> bytes(size);
  encode(bytes.data());
  bytes.resize(size);
  return bytes;
}

void WritePng(const std::string& path, const PixelView& picture) {
  const std::vector<std::uint8_t> bytes = EncodePng(OpaqueBitmap(picture));
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings out a failed open or write while it can still be raised; the stream's
  // destructor would swallow it.
  if (!file.flush()) throw core::FileError(path, "cannot be written");
}

}  // namespace platform
