/*
 * Decodes PNG bytes into an RGBA bitmap in two libpng steps: the first reads the header, whose
 * size decides the pixel memory, and the second fills that memory.
 */
#include "platform/gdi/png_read.h"

#include <png.h>

#include "core/errors.h"

namespace platform {
namespace {

static_assert(sizeof(Rgba8) == 4, "libpng writes RGBA bytes straight into the bitmap");

// Frees libpng's state on every way out.
class PngImage {
 public:
  PngImage() { image_.version = PNG_IMAGE_VERSION; }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
  ~PngImage() { png_image_free(&image_); }
  png_image* operator->() { return &image_; }
  png_image* get() { return &image_; }

 private:
  png_image image_{};
};

}  // namespace

Bitmap DecodePng(const std::string& path, std::span<const std::uint8_t> bytes) {
  PngImage image;
  const auto fail = [&] {
    throw core::FileError(path, std::string("cannot be decoded: ") + image->message);
  };
  if (!png_image_begin_read_from_memory(image.get(), bytes.data(), bytes.size())) fail();
  // Set between the two steps: the first stores the file's own format here, and the second
  // converts to whatever it finds.
  image->format = PNG_FORMAT_RGBA;
  image->flags |= PNG_IMAGE_FLAG_16BIT_sRGB;  // untagged 16-bit channels are sRGB, as 8-bit ones are
  Bitmap bitmap;
  bitmap.width = static_cast<int>(image->width);
  bitmap.height = static_cast<int>(image->height);
  // The zero row stride below means tightly packed rows, so a 3 x 2 picture needs exactly 6
  // pixels, 24 bytes.
  bitmap.pixels.resize(std::size_t{image->width} * image->height);
  if (!png_image_finish_read(image.get(), nullptr, bitmap.pixels.data(), 0, nullptr)) fail();
  return bitmap;
}

}  // namespace platform
