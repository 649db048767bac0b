/*
 * Decodes picture bytes into an RGBA bitmap. DecodePicture has the header read and checked first,
 * hands the bytes to the decoder for that format, and accepts the result only if its size matches
 * the header.
 */
#include "platform/gdi/picture_reader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "core/errors.h"
#include "platform/gdi/png_read.h"
#include "platform/gdi/webp_read.h"

namespace platform {
namespace {

// BMP and JPEG through SDL2_image (SDL's own BMP reader and libjpeg, which
// it keeps quiet); their reasons are not passed on, being theirs.
Bitmap DecodeWithSdl(const std::string& name, std::span<const std::uint8_t> bytes, PictureFormat format) {
  const bool jpeg = format == PictureFormat::Jpeg;
  // The stream reads the caller's bytes in place; the argument 1 makes SDL_image close it, on
  // failure as well.
  SDL_Surface* decoded =
      IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, jpeg ? "JPG" : "BMP");
  if (decoded == nullptr) {
    throw core::FileError(name, jpeg ? "cannot be decoded: its JPEG data is damaged or of a kind the decoder does not take"
                                     : "cannot be decoded: its BMP data is damaged or of a kind the decoder does not take");
  }
  // Owned before the conversion, so that the bad_alloc below still frees the decoded surface.
  const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> owned_decoded(decoded, SDL_FreeSurface);
  // On a little-endian machine this format lies in memory as R, G, B, A, the order the copy loop
  // reads.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ABGR8888, 0);
  if (rgba == nullptr) throw std::bad_alloc();
  const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> owned_rgba(rgba, SDL_FreeSurface);
  Bitmap bitmap;
  bitmap.width = rgba->w;
  bitmap.height = rgba->h;
  bitmap.pixels.resize(std::size_t(rgba->w) * rgba->h);
  for (int y = 0; y < rgba->h; ++y) {
    // The pitch is in bytes and may exceed 4 x width, so rows are found by pitch, not by width.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + std::ptrdiff_t(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      bitmap.pixels[std::size_t(y) * rgba->w + x] = {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
    }
  }
  return bitmap;
}

}  // namespace

Bitmap DecodePicture(const std::string& name, std::span<const std::uint8_t> bytes) {
  const PictureHeader header = ReadPictureHeader(name, bytes);
  Bitmap bitmap;
  switch (header.format) {
    case PictureFormat::Png: bitmap = DecodePng(name, bytes, header); break;
    case PictureFormat::WebP: bitmap = DecodeWebP(name, bytes, header); break;
    case PictureFormat::Bmp:
    case PictureFormat::Jpeg: bitmap = DecodeWithSdl(name, bytes, header.format); break;
  }
  // The side limit was applied to the header's size, so a decoder that arrives at another size
  // must not get its bitmap through.
  if (bitmap.width != header.width || bitmap.height != header.height) {
    throw core::FileError(name, "decoded size differs from the header's");
  }
  return bitmap;
}

}  // namespace platform
