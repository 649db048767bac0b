/*
 * Finds a picture's format and claimed size from its bytes without decoding pixels.
 * ReadPictureHeader picks a parser by signature; the parser checks that the fields it needs are
 * present, reads them, and returns a size that may still be zero, negative or huge. The common
 * limits are applied once, after the parser returns, so a new format gets them too. Refusals go
 * through Refuse, which throws core::FileError with the caller's name.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/errors.h"
#include "core/file_format.h"
#include "platform/gdi/picture_reader.h"
#include "platform/gdi/webp_read.h"
#include "platform/surface_size.h"

namespace platform {
namespace {

// Starts at the last byte so that the first ends up lowest: 36 04 (hex) reads as 0x0436, or 1078.
// Neither this nor Big checks bounds, so the caller must have made sure that at + bytes lies
// within the data; more than 4 bytes would not fit the result.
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

[[noreturn]] void Refuse(const std::string& name, const std::string& reason) {
  throw core::FileError(name, reason);
}

PictureHeader BmpHeader(const std::string& name, std::span<const std::uint8_t> b) {
  // 26 bytes are the 14-byte file header plus the 12-byte core header, the shortest form accepted.
  if (b.size() < 26) Refuse(name, "BMP header cut short");
  const std::uint32_t header = Little(b, 14, 4);
  PictureHeader size{PictureFormat::Bmp};
  if (header == 12) {  // the old core header: 16-bit sizes
    size.width = int(Little(b, 18, 2));
    size.height = int(Little(b, 20, 2));
  } else {
    if (b.size() < 54) Refuse(name, "BMP header cut short");
    const auto height = static_cast<std::int32_t>(Little(b, 22, 4));
    size.width = static_cast<int>(static_cast<std::int32_t>(Little(b, 18, 4)));
    // A negative height marks rows stored top to bottom, so its magnitude is the size. INT32_MIN
    // has no positive counterpart; -1 stands in and is refused later as a picture without pixels.
    size.height = height == INT32_MIN ? -1 : std::abs(height);
    // Uncompressed rows must all be there.
    const std::uint32_t bits = Little(b, 28, 2), compression = Little(b, 30, 4);
    if (size.width > 0 && size.height > 0 && (compression == 0 || compression == 3)) {
      // Rows are padded to whole 4-byte words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
      // words, so 12 bytes.
      const std::uint64_t stride = (std::uint64_t(size.width) * bits + 31) / 32 * 4;
      const std::uint64_t end = Little(b, 10, 4) + stride * std::uint64_t(size.height);
      if (end > b.size()) Refuse(name, "BMP pixel rows cut short");
    }
  }
  return size;
}

// The first marker after a scan's entropy-coded data from `at`: a 0xFF
// followed by neither a stuffed 0x00 nor a restart marker; the end when none.
std::size_t AfterScanData(std::span<const std::uint8_t> b, std::size_t at) {
  for (; at + 1 < b.size(); ++at) {
    const std::uint8_t next = b[at + 1];
    // The position returned is that of the 0xFF itself, where JpegHeader expects its next marker.
    if (b[at] == 0xFF && next != 0x00 && !(next >= 0xD0 && next <= 0xD7)) return at;
  }
  return b.size();
}

// Walks the segments and scans up to the end-of-image marker: the size is
// the first frame header's, as the decoder takes it; what follows the
// marker is not looked at.
PictureHeader JpegHeader(const std::string& name, std::span<const std::uint8_t> b) {
  std::optional<PictureHeader> size;
  int scans = 0;
  // Skips the two-byte start-of-image marker that ReadPictureHeader has matched.
  std::size_t at = 2;
  while (at + 2 <= b.size()) {
    if (b[at] != 0xFF) Refuse(name, "JPEG marker expected at byte " + std::to_string(at));
    const std::uint8_t marker = b[at + 1];
    if (marker == 0xFF) { ++at; continue; }  // fill byte
    if (marker == 0xD9) {
      if (!size) Refuse(name, "JPEG without a frame header");
      return *size;
    }
    // These markers stand alone, with no length field after them.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { at += 2; continue; }
    if (at + 4 > b.size()) break;
    const std::size_t length = Big(b, at + 2, 2);
    // C4, C8 and CC lie in the range of the frame markers but do not start a frame.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                       marker != 0xCC;
    if (frame && !size && at + 9 <= b.size()) {
      // A frame header stores height before width: after the marker and length come one byte of
      // precision, the height at 5 and the width at 7.
      size = PictureHeader{PictureFormat::Jpeg, int(Big(b, at + 7, 2)), int(Big(b, at + 5, 2))};
    }
    // The length counts its own two bytes but not the marker. The position may now be past the
    // end; the loop or AfterScanData then stops there, and the file is refused as cut short.
    at += 2 + length;
    if (marker == 0xDA) {
      if (++scans > kMostJpegScans) {
        Refuse(name, "JPEG of more than " + std::to_string(kMostJpegScans) + " scans");
      }
      at = AfterScanData(b, at);
    }
  }
  Refuse(name, "JPEG data cut short");
}

bool IsPng(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return b.size() >= 8 && std::equal(kPng, kPng + 8, b.begin());
}

// The header chunk must come first, as the decoder requires.
PictureHeader PngHeader(const std::string& name, std::span<const std::uint8_t> b) {
  if (b.size() < 24) Refuse(name, "PNG header cut short");
  if (Big(b, 8, 4) != 13 || !std::equal(b.begin() + 12, b.begin() + 16, "IHDR")) {
    Refuse(name, "PNG whose first chunk is not its header");
  }
  // Clamped before the cast, since a value above INT32_MAX would turn negative and be reported as
  // having no pixels instead of as too large.
  return {PictureFormat::Png, int(std::min<std::uint32_t>(Big(b, 16, 4), INT32_MAX)),
          int(std::min<std::uint32_t>(Big(b, 20, 4), INT32_MAX))};
}

bool IsWebP(std::span<const std::uint8_t> b) {
  // Bytes 4 to 7 hold the RIFF size, which is not compared here.
  return b.size() >= 12 && std::equal(b.begin(), b.begin() + 4, "RIFF") &&
         std::equal(b.begin() + 8, b.begin() + 12, "WEBP");
}

PictureHeader WebPHeader(const std::string& name, std::span<const std::uint8_t> b) {
  PictureHeader size{PictureFormat::WebP};
  bool animated = false;
  if (!WebPSize(b, size.width, size.height, animated)) Refuse(name, "WebP header broken or cut short");
  if (animated) Refuse(name, "an animated WebP picture; only still pictures are read");
  return size;
}

}  // namespace

PictureHeader ReadPictureHeader(const std::string& name, std::span<const std::uint8_t> b) {
  PictureHeader size;
  if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') {
    size = BmpHeader(name, b);
  } else if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
    size = JpegHeader(name, b);
  } else if (IsPng(b)) {
    size = PngHeader(name, b);
  } else if (IsWebP(b)) {
    size = WebPHeader(name, b);
  } else if (b.empty()) {
    Refuse(name, "empty, not a picture");
  } else {
    const auto format = core::KnownFormat(b);
    Refuse(name, std::string("not a BMP, JPEG, PNG or WebP picture") +
                     (format ? std::string(" (it is ") + *format + ")" : ""));
  }
  // Tested before the upper limit; zero and negative sizes from the parsers end here.
  if (size.width <= 0 || size.height <= 0) Refuse(name, "picture without pixels");
  if (size.width > kMaxSurfaceSide || size.height > kMaxSurfaceSide) {
    Refuse(name, "picture of " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                     " pixels is larger than " + std::to_string(kMaxSurfaceSide) + " on a side");
  }
  return size;
}

}  // namespace platform
