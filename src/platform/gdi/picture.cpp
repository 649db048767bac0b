/*
 * Loads a BMP, JPEG or PNG file into an RGBA bitmap with its size in hundredths of a millimetre.
 * LoadPicture reads the file, has ReadPictureHeader recognise the format by its first bytes and
 * check the size, and only then decodes: PNG through DecodePng, the others through SDL2_image.
 * Whatever is cut short, too large or unknown ends in Refuse, which throws a FileError naming the
 * path.
 */
#include "platform/gdi/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/errors.h"
#include "core/file_format.h"
#include "core/read_whole_file.h"
#include "platform/gdi/png_read.h"
#include "platform/surface_size.h"

namespace platform {
namespace {

// Bytes 0x34 0x12 give 0x1234 here and 0x3412 in Big. Neither checks the range, so callers must
// first make sure that the bytes are there.
std::uint32_t Little(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}
std::uint32_t Big(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | b[at + i];
  return v;
}

[[noreturn]] void Refuse(const std::string& path, const std::string& reason) {
  throw core::FileError(path, reason);
}

PictureSize BmpHeader(const std::string& path, std::span<const std::uint8_t> b) {
  // 26 bytes reach past the width and height of either header form; the longer form needs 54,
  // which also covers the bit count and compression read below.
  if (b.size() < 26) Refuse(path, "BMP header cut short");
  const std::uint32_t header = Little(b, 14, 4);
  PictureSize size;
  if (header == 12) {  // the old core header: 16-bit sizes
    size = {int(Little(b, 18, 2)), int(Little(b, 20, 2))};
  } else {
    if (b.size() < 54) Refuse(path, "BMP header cut short");
    // A negative height marks rows stored from the top down, so its magnitude counts. INT32_MIN
    // has no positive counterpart; it becomes -1, which ReadPictureHeader refuses as a picture
    // without pixels.
    const auto height = static_cast<std::int32_t>(Little(b, 22, 4));
    size = {static_cast<int>(static_cast<std::int32_t>(Little(b, 18, 4))),
            height == INT32_MIN ? -1 : std::abs(height)};
    // Uncompressed rows must all be there.
    const std::uint32_t bits = Little(b, 28, 2), compression = Little(b, 30, 4);
    if (size.width > 0 && size.height > 0 && (compression == 0 || compression == 3)) {
      // Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
      // words, 12 bytes.
      const std::uint64_t stride = (std::uint64_t(size.width) * bits + 31) / 32 * 4;
      const std::uint64_t end = Little(b, 10, 4) + stride * std::uint64_t(size.height);
      if (end > b.size()) Refuse(path, "BMP pixel rows cut short");
    }
  }
  return size;
}

// The first marker after a scan's entropy-coded data from `at`: a 0xFF
// followed by neither a stuffed 0x00 nor a restart marker; the end when none.
std::size_t AfterScanData(std::span<const std::uint8_t> b, std::size_t at) {
  for (; at + 1 < b.size(); ++at) {
    const std::uint8_t next = b[at + 1];
    if (b[at] == 0xFF && next != 0x00 && !(next >= 0xD0 && next <= 0xD7)) return at;
  }
  return b.size();
}

// Walks the segments and scans up to the end-of-image marker: the size is the
// frame header's; what follows the marker is not looked at.
PictureSize JpegHeader(const std::string& path, std::span<const std::uint8_t> b) {
  // Set once a frame header has been seen; if there are several, the last one counts.
  std::optional<PictureSize> size;
  std::size_t at = 2;
  while (at + 2 <= b.size()) {
    if (b[at] != 0xFF) Refuse(path, "JPEG marker expected at byte " + std::to_string(at));
    const std::uint8_t marker = b[at + 1];
    if (marker == 0xFF) { ++at; continue; }  // fill byte
    if (marker == 0xD9) {
      if (!size) Refuse(path, "JPEG without a frame header");
      return *size;
    }
    // These markers stand alone, with no length field after them.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { at += 2; continue; }
    if (at + 4 > b.size()) break;
    const std::size_t length = Big(b, at + 2, 2);
    // Frame headers use 0xC0 to 0xCF except three codes: 0xC4 and 0xCC define tables, 0xC8 is
    // reserved.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                       marker != 0xCC;
    if (frame && at + 9 <= b.size()) {
      // The height comes first in the frame header, the width after it.
      size = PictureSize{int(Big(b, at + 7, 2)), int(Big(b, at + 5, 2))};
    }
    // The length counts its own two bytes but not the marker's: a length of 17 moves on 19 bytes.
    // One that leads past the end stops the loop, and the file is refused.
    at += 2 + length;
    // Entropy-coded data follows a scan header without any length, so the next marker has to be
    // searched for.
    if (marker == 0xDA) at = AfterScanData(b, at);
  }
  Refuse(path, "JPEG data cut short");
}

// Asking for 24 bytes, not just the 8 of the signature, lets ReadPictureHeader read the width and
// height at 16 to 23 without another check.
bool IsPng(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return b.size() >= 24 && std::equal(kPng, kPng + 8, b.begin());
}

// BMP and JPEG through SDL2_image (SDL's own BMP reader and libjpeg, which
// it keeps quiet).
Bitmap DecodeWithSdl(const std::string& path, std::span<const std::uint8_t> bytes) {
  // The final 1 makes SDL_image close the stream, also when decoding fails.
  SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
  if (decoded == nullptr) Refuse(path, std::string("cannot be decoded: ") + IMG_GetError());
  // ABGR8888 names the order within a 32-bit word; in little-endian memory the bytes lie as red,
  // green, blue, alpha, as the copy below reads them.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(decoded);
  if (rgba == nullptr) Refuse(path, std::string("cannot be converted: ") + SDL_GetError());
  Bitmap bitmap;
  bitmap.width = rgba->w;
  bitmap.height = rgba->h;
  bitmap.pixels.resize(std::size_t(rgba->w) * rgba->h);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are found by pitch, since SDL may pad them beyond 4 bytes per pixel.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + std::ptrdiff_t(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      bitmap.pixels[std::size_t(y) * rgba->w + x] = {row[4 * x], row[4 * x + 1], row[4 * x + 2],
                                                     row[4 * x + 3]};
    }
  }
  SDL_FreeSurface(rgba);
  return bitmap;
}

}  // namespace

std::int32_t PixelsToHiMetric(int pixels) {
  // An inch is 2540 units and 96 pixels, so 15 pixels are 396.875, rounded to 397.
  return static_cast<std::int32_t>(std::lround(pixels * 2540.0 / 96.0));
}

PictureSize ReadPictureHeader(const std::string& path, std::span<const std::uint8_t> b) {
  PictureSize size;
  if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') {
    size = BmpHeader(path, b);
  } else if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
    size = JpegHeader(path, b);
  } else if (IsPng(b)) {
    // Sizes above INT32_MAX would turn negative as int and be reported as a picture without
    // pixels, so they are capped first.
    size = {int(std::min<std::uint32_t>(Big(b, 16, 4), INT32_MAX)),
            int(std::min<std::uint32_t>(Big(b, 20, 4), INT32_MAX))};
  } else if (b.empty()) {
    Refuse(path, "empty, not a picture");
  } else {
    const auto format = core::KnownFormat(b);
    Refuse(path, std::string("not a BMP, JPEG or PNG picture") +
                     (format ? std::string(" (it is ") + *format + ")" : ""));
  }
  if (size.width <= 0 || size.height <= 0) Refuse(path, "picture without pixels");
  if (size.width > kMaxSurfaceSide || size.height > kMaxSurfaceSide) {
    Refuse(path, "picture of " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                     " pixels is larger than " + std::to_string(kMaxSurfaceSide) + " on a side");
  }
  return size;
}

std::shared_ptr<StdPicture> LoadPicture(const std::string& path) {
  return core::MakeFromFile(path, [&] {
    const std::vector<std::uint8_t> bytes = core::ReadWholeFile(path, kMaxPictureFileBytes);
    // Checked before decoding, so an oversized picture is refused before memory for its pixels is
    // taken.
    const PictureSize size = ReadPictureHeader(path, bytes);
    Bitmap bitmap = IsPng(bytes) ? DecodePng(path, bytes) : DecodeWithSdl(path, bytes);
    if (bitmap.width != size.width || bitmap.height != size.height) {
      Refuse(path, "decoded size differs from the header's");
    }
    auto picture = std::make_shared<StdPicture>();
    picture->Width = PixelsToHiMetric(bitmap.width);
    picture->Height = PixelsToHiMetric(bitmap.height);
    picture->Handle = std::make_shared<Bitmap>(std::move(bitmap));
    return picture;
  });
}

}  // namespace platform
