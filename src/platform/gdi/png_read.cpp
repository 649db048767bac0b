#include "platform/gdi/png_read.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <string_view>

#include "core/errors.h"

namespace platform {
namespace {

static_assert(sizeof(Rgba8) == 4, "libpng writes RGBA rows straight into the bitmap");

// The data is handed to libpng in pieces of this size, so that little after
// the last row is handed over at all.
constexpr std::size_t kPieceBytes = 64 * 1024;

constexpr const char* kCutShort = "cut short before its last row";

// Everything a reading keeps, reached from libpng's callbacks. libpng reports
// a fault by calling OnFault, which must not return: it jumps back into
// Guarded, so the steps run under it hold nothing that needs destroying.
struct PngReading {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::span<const std::uint8_t> bytes;
  std::size_t fed = 0;
  Bitmap* bitmap = nullptr;  // sized from the header before the reading starts
  bool ended = false;        // the end chunk was read (after the last row, or too early)
  long rows = 0;             // calls of OnRow so far
  long all_rows = 0;         // the calls of a whole picture
  const char* fault = nullptr;
};

// With interlace handling, libpng hands over every row of every pass it
// goes through: all seven, less the narrow passes 1, 3 and 5 it skips in
// pictures under 5, 3 and 2 pixels wide.
long RowCalls(int width, int height, bool interlaced) {
  const int passes = interlaced ? 7 - (width < 5) - (width < 3) - (width < 2) : 1;
  return static_cast<long>(passes) * height;
}

// libpng's reasons in our words: a few kinds a user can act on.
const char* OurWords(std::string_view message) {
  if (message == kCutShort) return kCutShort;
  if (message.find("CRC") != std::string_view::npos) return "a chunk's checksum does not match its data";
  if (message.find("IHDR") != std::string_view::npos || message.find("mage width") != std::string_view::npos ||
      message.find("mage height") != std::string_view::npos || message.find("bit depth") != std::string_view::npos ||
      message.find("color type") != std::string_view::npos) {
    return "its header chunk is invalid";
  }
  if (message.find("Not enough image data") != std::string_view::npos) return "its pixel data ends before its last row";
  if (message.find("too large") != std::string_view::npos) return "a chunk is larger than the picture can need";
  if (message.find("PLTE") != std::string_view::npos || message.find("palette") != std::string_view::npos) {
    return "its palette is invalid";
  }
  if (message.find("IDAT") != std::string_view::npos || message.find("zlib") != std::string_view::npos ||
      message.find("stream") != std::string_view::npos || message.find("inflate") != std::string_view::npos) {
    return "its compressed pixel data is broken";
  }
  return "its chunks are out of order or broken";
}

PngReading& ReadingOf(png_structp png) { return *static_cast<PngReading*>(png_get_progressive_ptr(png)); }

void OnFault(png_structp png, png_const_charp message) {
  static_cast<PngReading*>(png_get_error_ptr(png))->fault = OurWords(message);
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}  // surplus data and the like: the picture is still whole

// The header is read: every format becomes 8-bit RGBA.
void OnHeader(png_structp png, png_infop info) {
  PngReading& reading = ReadingOf(png);
  if (png_get_image_width(png, info) != static_cast<png_uint_32>(reading.bitmap->width) ||
      png_get_image_height(png, info) != static_cast<png_uint_32>(reading.bitmap->height)) {
    png_error(png, "IHDR differs");
  }
  png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, transparency to alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  reading.all_rows = RowCalls(reading.bitmap->width, reading.bitmap->height,
                              png_get_interlace_type(png, info) != PNG_INTERLACE_NONE);
  if (png_get_rowbytes(png, info) != static_cast<std::size_t>(reading.bitmap->width) * sizeof(Rgba8)) {
    png_error(png, "IHDR of an unknown layout");
  }
}

// A row of a pass: interlaced passes fill in the rows already there.
void OnRow(png_structp png, png_bytep row, png_uint_32 number, int) {
  PngReading& reading = ReadingOf(png);
  ++reading.rows;
  if (row == nullptr || number >= static_cast<png_uint_32>(reading.bitmap->height)) return;
  auto* pixels = reinterpret_cast<png_bytep>(reading.bitmap->pixels.data());
  png_progressive_combine_row(png, pixels + std::size_t{number} * reading.bitmap->width * sizeof(Rgba8), row);
}

void OnEnd(png_structp png, png_infop) { ReadingOf(png).ended = true; }

bool Whole(const PngReading& reading) { return reading.all_rows > 0 && reading.rows >= reading.all_rows; }

// Hands the bytes over piece by piece until the last row has come out:
// what follows it, compressed or not, is not even read.
void Feed(PngReading& reading) {
  while (!Whole(reading) && !reading.ended && reading.fed < reading.bytes.size()) {
    const std::size_t piece = std::min(kPieceBytes, reading.bytes.size() - reading.fed);
    auto* data = const_cast<png_bytep>(reading.bytes.data() + reading.fed);
    reading.fed += piece;
    png_process_data(reading.png, reading.info, data, piece);
  }
  if (!Whole(reading)) png_error(reading.png, reading.ended ? "Not enough image data" : kCutShort);
}

bool Guarded(PngReading& reading, void (*step)(PngReading&)) {
  if (setjmp(png_jmpbuf(reading.png))) return false;
  step(reading);
  return true;
}

void Prepare(PngReading& reading) {
  png_set_progressive_read_fn(reading.png, &reading, OnHeader, OnRow, OnEnd);
  // Colour-space, text and other ancillary chunks are skipped unread: glTF
  // ignores colour spaces, and compressed text is no business of ours.
  png_set_keep_unknown_chunks(reading.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_user_limits(reading.png, static_cast<png_uint_32>(reading.bitmap->width),
                      static_cast<png_uint_32>(reading.bitmap->height));
}

// Frees libpng's state on every way out.
class PngState {
 public:
  explicit PngState(PngReading& reading) : reading_(reading) {
    reading.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, OnFault, OnWarning);
    if (reading.png != nullptr) reading.info = png_create_info_struct(reading.png);
    if (reading.info == nullptr) {
      png_destroy_read_struct(&reading.png, nullptr, nullptr);
      throw std::bad_alloc();
    }
  }
  PngState(const PngState&) = delete;
  PngState& operator=(const PngState&) = delete;
  ~PngState() { png_destroy_read_struct(&reading_.png, &reading_.info, nullptr); }

 private:
  PngReading& reading_;
};

}  // namespace

Bitmap DecodePng(const std::string& path, std::span<const std::uint8_t> bytes, const PictureHeader& header) {
  Bitmap bitmap{header.width, header.height, std::vector<Rgba8>(static_cast<std::size_t>(header.width) * header.height)};
  PngReading reading;
  reading.bytes = bytes;
  reading.bitmap = &bitmap;
  const PngState state(reading);
  if (!Guarded(reading, Prepare) || !Guarded(reading, Feed)) {
    throw core::FileError(path, std::string("cannot be decoded: ") + reading.fault);
  }
  return bitmap;
}

}  // namespace platform
