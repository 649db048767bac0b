// The one picture reader: every pixel of every PNG layout, whatever its
// compressed data claims past its last row; refusals in our words before any
// pixel memory is taken; WebP and the JPEG frame the decoder takes.
#include <gtest/gtest.h>

#include <png.h>
#include <webp/encode.h>

#include <string>
#include <vector>

#include "core/errors.h"
#include "picture_files.h"
#include "platform/gdi/picture.h"
#include "platform/gdi/picture_reader.h"

namespace platform::testing {
namespace {

// Builds small PNG, JPEG and WebP pictures in memory, decodes them with DecodePicture or
// LoadPicture, and checks either every pixel or the exact text of the refusal. Pattern is at once
// the source of the encoded pixels and the value expected back, so it has to stay a pure function
// of the position. Pictures that should decode go through ExpectPattern or a comparison of their
// own, and those that should not go through Message, which turns the error into a string.
Rgba8 Pattern(int x, int y) {
  return {std::uint8_t(17 * x + 3), std::uint8_t(29 * y + 5), std::uint8_t(x * y), std::uint8_t(255 - 7 * x)};
}

void ExpectPattern(const Bitmap& bitmap, int width, int height) {
  // The size is checked first because the loop indexes the pixels by it. A failed ASSERT leaves
  // only this helper, not the test that called it.
  ASSERT_EQ(bitmap.width, width);
  ASSERT_EQ(bitmap.height, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Pattern wraps at 256: at (15, 1) red is 17 * 15 + 3 = 258, stored as 2, with green 34,
      // blue 15 and alpha 150. The channels follow different rules, so swapped channels or a row
      // out of place show up.
      const Rgba8 got = bitmap.pixels[std::size_t(y) * width + x], want = Pattern(x, y);
      ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a) << x << "," << y;
    }
  }
}

// Catches only core::FileError; an exception of another type escapes and fails the test. The text
// for no refusal lacks the picture's name in front, so it can never equal an expected message.
std::string Message(const std::function<void()>& read) {
  try {
    read();
  } catch (const core::FileError& error) {
    return error.what();
  }
  return "nothing refused";
}

struct PngCase {
  const char* name;
  int width, height;
  PngLayout layout;
  bool end_chunk = true;
};

class PngLayouts : public ::testing::TestWithParam<PngCase> {};

// Decoding ends with the last row: a 16 x 16 picture whose stream goes on
// to 8 GiB decodes as quickly as without it, and one without its end chunk
// is whole.
TEST_P(PngLayouts, DecodeToEveryPixelOfTheirRows) {
  const PngCase& c = GetParam();
  std::vector<std::uint8_t> png = Png(c.width, c.height, Pattern, c.layout);
  // The end chunk has no data and so takes 12 bytes: four each for its length, its type and its
  // checksum.
  if (!c.end_chunk) png.erase(png.end() - 12, png.end());
  ExpectPattern(DecodePicture("picture.png", png), c.width, c.height);
}

// The small interlaced sizes leave passes empty. At 5 x 3 the third pass would start at row 4 and
// has no rows; at 2 x 7 the second and fourth would start at columns 4 and 2 and have no columns;
// at 1 x 1 only the first pass holds a pixel.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PngLayouts,
    ::testing::Values(PngCase{"plain", 16, 16, {}}, PngCase{"one_pixel", 1, 1, {}},
                      PngCase{"interlaced", 16, 16, {.interlaced = true}},
                      PngCase{"interlaced_with_empty_passes", 5, 3, {.interlaced = true}},
                      PngCase{"interlaced_narrow", 2, 7, {.interlaced = true}},
                      PngCase{"interlaced_one_pixel", 1, 1, {.interlaced = true}},
                      PngCase{"inflating_to_8_gib", 16, 16, {.surplus_mib = 8192}},
                      PngCase{"without_its_end_chunk", 16, 16, {}, false},
                      PngCase{"interlaced_inflating_to_1_gib", 16, 16, {.interlaced = true, .surplus_mib = 1024}}),
    [](const auto& info) { return std::string(info.param.name); });

// The demo's loader reads through the same reader.
TEST(LoadPicture, ReadsAPngWhoseDataInflatesTo8GiBAtItsOwnSize) {
  // Goes through a file on disk, so opening by path is covered along with decoding.
  const auto picture = LoadPicture(WriteFile("bomb.png", Png(16, 16, Pattern, {.surplus_mib = 8192})));
  ExpectPattern(*picture->Handle, 16, 16);
}

// The formats libpng writes, each as the 8-bit RGBA it stands for.
struct Format {
  const char* name;
  png_uint_32 format;
  // A plain function pointer, which Pattern itself and lambdas without captures both convert to.
  Rgba8 (*expected)(int x, int y);
};

class PngFormats : public ::testing::TestWithParam<Format> {};

TEST_P(PngFormats, ReadAsRgba) {
  constexpr int kWidth = 6, kHeight = 4;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kWidth;
  image.height = kHeight;
  image.format = GetParam().format;
  std::vector<std::uint8_t> pixels;
  // Handed to libpng as raw bytes, so it relies on Rgba8 holding r, g, b and a in that order. The
  // palette case repeats these three entries in its expected function, and both must change
  // together.
  std::vector<Rgba8> colormap = {{200, 10, 30, 255}, {5, 250, 60, 128}, {0, 0, 255, 0}};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgba8 c = Pattern(x, y);
      if (image.format & PNG_FORMAT_FLAG_COLORMAP) {
        pixels.push_back(std::uint8_t((x + y) % 3));
      } else if (image.format & PNG_FORMAT_FLAG_COLOR) {
        pixels.insert(pixels.end(), {c.r, c.g, c.b});
        if (image.format & PNG_FORMAT_FLAG_ALPHA) pixels.push_back(c.a);
      } else {
        // Grey pictures carry the red value of Pattern, which the expected functions repeat in all
        // three colours.
        pixels.push_back(c.r);
        if (image.format & PNG_FORMAT_FLAG_ALPHA) pixels.push_back(c.a);
      }
    }
  }
  if (image.format & PNG_FORMAT_FLAG_COLORMAP) image.colormap_entries = 3;
  png_alloc_size_t size = 0;
  // With no buffer given, libpng only reports the size needed; the second call writes. A row
  // stride of 0 means tightly packed rows, as they were pushed above.
  ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, colormap.data()));
  std::vector<std::uint8_t> bytes(size);
  ASSERT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, colormap.data()));
  bytes.resize(size);
  const Bitmap bitmap = DecodePicture("format.png", bytes);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgba8 got = bitmap.pixels[std::size_t(y) * kWidth + x], want = GetParam().expected(x, y);
      ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
          << x << "," << y << ": " << int(got.r) << " " << int(got.g) << " " << int(got.b) << " " << int(got.a);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PngFormats,
    ::testing::Values(
        Format{"grey", PNG_FORMAT_GRAY, [](int x, int y) { const auto g = Pattern(x, y).r; return Rgba8{g, g, g, 255}; }},
        Format{"grey_alpha", PNG_FORMAT_GA,
               [](int x, int y) { const auto c = Pattern(x, y); return Rgba8{c.r, c.r, c.r, c.a}; }},
        Format{"rgb", PNG_FORMAT_RGB, [](int x, int y) { auto c = Pattern(x, y); c.a = 255; return c; }},
        Format{"rgba", PNG_FORMAT_RGBA, Pattern},
        Format{"palette_with_transparency", PNG_FORMAT_RGBA_COLORMAP, [](int x, int y) {
                 const Rgba8 map[3] = {{200, 10, 30, 255}, {5, 250, 60, 128}, {0, 0, 255, 0}};
                 return map[(x + y) % 3];
               }}),
    [](const auto& info) { return std::string(info.param.name); });

std::vector<std::uint8_t> CutInItsData(std::vector<std::uint8_t> png) {
  // 40 bytes take away the 12 of the end chunk, the 4 of the data chunk's checksum and the last 24
  // of the compressed stream.
  png.erase(png.end() - 40, png.end());
  return png;
}

std::vector<std::uint8_t> TextChunkFirst(std::vector<std::uint8_t> png) {
  const std::uint8_t text[] = {0, 0, 0, 1, 't', 'E', 'X', 't', 'a', 0, 0, 0, 0};
  // Position 8 is just after the PNG signature, so the text chunk comes before the header chunk.
  png.insert(png.begin() + 8, text, text + sizeof text);
  return png;
}

std::vector<std::uint8_t> JpegOfScans(int scans) {
  std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xC2, 0, 11, 8, 0, 16, 0, 16, 1, 1, 0x11, 0};
  // The scan headers follow each other with no coded data between them, so the refusal has to come
  // from their number alone.
  for (int scan = 0; scan < scans; ++scan) jpeg.insert(jpeg.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 0, 0, 0x12});
  jpeg.insert(jpeg.end(), {0xFF, 0xD9});
  return jpeg;
}

struct Refusal {
  const char* name;
  std::vector<std::uint8_t> bytes;
  // The text after the picture's name and the colon, which the test puts in front.
  const char* says;
};

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, NameThePictureAndTheFaultInOurWords) {
  EXPECT_EQ(Message([] { DecodePicture("image 3", GetParam().bytes); }), std::string("image 3: ") + GetParam().says);
}

// The interlaced case holds 3 of the 8 rows in its last pass, the plain one 10 of 16. The scan
// case goes one past kMostJpegScans while its text says 64, so a change of that constant needs a
// change here too.
INSTANTIATE_TEST_SUITE_P(
    Pictures, Refusals,
    ::testing::Values(
        Refusal{"png_rows_missing", Png(16, 16, Pattern, {.rows = 10}),
                "cannot be decoded: its pixel data ends before its last row"},
        Refusal{"png_interlaced_rows_missing", Png(16, 16, Pattern, {.interlaced = true, .rows = 3}),
                "cannot be decoded: its pixel data ends before its last row"},
        Refusal{"png_cut_in_its_data", CutInItsData(Png(16, 16, Pattern)), "cannot be decoded: cut short before its last row"},
        Refusal{"png_header_not_first", TextChunkFirst(Png(4, 4, Pattern)), "PNG whose first chunk is not its header"},
        Refusal{"jpeg_of_two_frames", JpegOfTwoFrames(), "picture of 46336 x 46336 pixels is larger than 4096 on a side"},
        Refusal{"jpeg_of_too_many_scans", JpegOfScans(kMostJpegScans + 1), "JPEG of more than 64 scans"},
        Refusal{"webp_cut_short", {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'},
                "WebP header broken or cut short"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodePicture, ReadsAWebPPicture) {
  std::vector<Rgba8> pixels;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) pixels.push_back(Pattern(x, y));
  }
  std::uint8_t* encoded = nullptr;
  // The row stride is 5 pixels of 4 bytes. Lossless coding brings back exact values, except that
  // libwebp may alter colours under fully transparent pixels; Pattern's alpha here never falls
  // below 227.
  const std::size_t size = WebPEncodeLosslessRGBA(reinterpret_cast<const std::uint8_t*>(pixels.data()), 5, 3, 20, &encoded);
  ASSERT_GT(size, 0u);
  const std::vector<std::uint8_t> bytes(encoded, encoded + size);
  // The encoder's buffer belongs to the caller and is released once its bytes are copied.
  WebPFree(encoded);
  ExpectPattern(DecodePicture("picture.webp", bytes), 5, 3);
  // Here the header is whole and only the end is missing, so the message is the one for damaged
  // data and not the one for a broken header.
  EXPECT_EQ(Message([&] { DecodePicture("cut.webp", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 4)); }),
            "cut.webp: cannot be decoded: its WebP data is damaged or cut short");
}

}  // namespace
}  // namespace platform::testing
