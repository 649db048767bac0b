// The picture loader refuses what is not a whole, reasonably sized picture
// before decoding it; StretchBlt stretches by nearest samples; PNG out.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <utility>
#include <iterator>

#include "core/errors.h"
#include "picture_files.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/picture.h"
#include "platform/gdi/png.h"

namespace platform::testing {
namespace {

// Red marks column 0 and green marks row 0, so a picture read upside down or mirrored shows the
// wrong colours at its first pixel.
Rgba8 Corners(int x, int y) {
  return {std::uint8_t(x == 0 ? 255 : 0), std::uint8_t(y == 0 ? 255 : 0), 40, 255};
}

TEST(LoadPicture, ReadsABmpWithItsHiMetricSize) {
  const auto picture = LoadPicture(WriteFile("marionette-4x2.bmp", Bmp24(4, 2, Corners)));
  EXPECT_EQ(picture->Width, PixelsToHiMetric(4));
  EXPECT_EQ(picture->Height, PixelsToHiMetric(2));
  ASSERT_EQ(picture->Handle->width, 4);
  EXPECT_EQ(picture->Handle->pixels[0].r, 255);
  EXPECT_EQ(picture->Handle->pixels[0].g, 255);
  // Index 5 in a picture 4 wide is 1 x 4 + 1: column 1 of row 1, where Corners sets neither red
  // nor green.
  EXPECT_EQ(picture->Handle->pixels[5].r, 0);
  EXPECT_EQ(picture->Handle->pixels[5].g, 0);
}

TEST(LoadPicture, HiMetricAt96PixelsPerInch) {
  // 256 x 2540 / 96 is 6773.33, so the fraction is dropped; 96 pixels are one inch, exactly 2540.
  EXPECT_EQ(PixelsToHiMetric(256), 6773);
  EXPECT_EQ(PixelsToHiMetric(96), 2540);
}

TEST(LoadPicture, ReadsAJpeg) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 24, 24, SDL_PIXELFORMAT_RGB24);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 30, 30));
  const std::string path = (std::filesystem::temp_directory_path() / "marionette-40x24.jpg").string();
  ASSERT_EQ(IMG_SaveJPG(s, path.c_str(), 90), 0);
  SDL_FreeSurface(s);
  const auto picture = LoadPicture(path);
  EXPECT_EQ(picture->Handle->width, 40);
  EXPECT_EQ(picture->Handle->height, 24);
  // JPEG is lossy, so the red of 200 may come back a little off. Index 100 is row 2, column 20,
  // well inside the fill.
  EXPECT_NEAR(picture->Handle->pixels[100].r, 200, 8);
}

struct BadFile {
  const char* name;
  std::vector<std::uint8_t> bytes;
};

// Keeps the first `keep` bytes. A `keep` beyond the size would pad with zeros instead of cutting,
// so it must stay below the length.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> b, std::size_t keep) {
  b.resize(keep);
  return b;
}

std::vector<std::uint8_t> HugeBmp() {
  std::vector<std::uint8_t> b = Bmp24(2, 2, Corners);
  // The width is a little-endian field at offset 18. The rows behind it are still those of a 2 x 2
  // picture, so the header claims far more than the file holds.
  b[18] = 0x00; b[19] = 0x00; b[20] = 0x01; b[21] = 0x00;  // width 65536
  return b;
}

std::vector<std::uint8_t> JpegWithoutEnd() {
  // A start marker and one complete JFIF segment: its length 0x10 counts itself and the 14 bytes
  // after it. The data then stops, with no frame and no end marker.
  return {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
}

std::vector<std::uint8_t> HugeJpeg() {
  // The frame header gives height and width as 0x7FFF, 32767 each, with three components. The end
  // marker follows at once, so there is no scan to decode.
  return {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 8, 0x7F, 0xFF, 0x7F, 0xFF, 3, 1, 0x22, 0, 2, 0x11, 1,
          3, 0x11, 1, 0xFF, 0xD9};
}

class Refused : public ::testing::TestWithParam<BadFile> {};

TEST_P(Refused, WithAFileError) {
  const std::string path = WriteFile(std::string("marionette-") + GetParam().name, GetParam().bytes);
  // Only the exception type is checked here; RefusedAlone below also checks the message and that
  // nothing is printed.
  EXPECT_THROW(LoadPicture(path), core::FileError);
}

// A row of 8 pixels takes 24 bytes and needs no padding, so cut-rows.bmp keeps the 54 header bytes
// and five of its eight rows. At 20 bytes, cut-header.bmp ends inside the headers.
INSTANTIATE_TEST_SUITE_P(
    Files, Refused,
    ::testing::Values(BadFile{"text.bmp", {'h', 'e', 'l', 'l', 'o', '\n'}},
                      BadFile{"empty.bmp", {}},
                      BadFile{"cut-header.bmp", Cut(Bmp24(8, 8, Corners), 20)},
                      BadFile{"cut-rows.bmp", Cut(Bmp24(8, 8, Corners), 54 + 24 * 5)},
                      BadFile{"huge.bmp", HugeBmp()},
                      BadFile{"cut.jpg", JpegWithoutEnd()},
                      BadFile{"huge.jpg", HugeJpeg()}),
    [](const auto& info) {
      std::string name = info.param.name;
      // GoogleTest takes only letters, digits and underscores in parameter names, so
      // "cut-rows.bmp" becomes "cut_rows_bmp". The cast matters because isalnum is undefined for
      // negative char values.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs while the parameter lists below are built, not inside a test body. The empty WriteFile
// supplies a path, which the JPEG writer then fills.
std::vector<std::uint8_t> SmallJpeg() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 24, SDL_PIXELFORMAT_RGB24);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 255, 0));
  const std::string path = WriteFile("small.jpg", {});
  EXPECT_EQ(IMG_SaveJPG(s, path.c_str(), 90), 0);
  SDL_FreeSurface(s);
  return FileBytes(path);
}

std::vector<std::uint8_t> SmallPng() {
  PixelBuffer pixels(16, 8, PixelFormat::Rgb565);
  // 0x07E0 is full green in 5-6-5, so the PNG cases meet the same green check as the JPEG ones.
  std::fill(pixels.pixels.begin(), pixels.pixels.end(), std::uint16_t{0x07E0});
  const std::string path = WriteFile("small.png", {});
  WritePng(path, pixels.View());
  return FileBytes(path);
}

std::vector<std::uint8_t> Followed(std::vector<std::uint8_t> b, const std::string& tail) {
  b.insert(b.end(), tail.begin(), tail.end());
  return b;
}

// A picture that decodes is taken whatever follows its end.
class TrailingBytes : public ::testing::TestWithParam<BadFile> {};

TEST_P(TrailingBytes, AreNotLookedAt) {
  const std::string path = WriteFile(std::string("trailing-") + GetParam().name, GetParam().bytes);
  const auto picture = LoadPicture(path);
  EXPECT_EQ(picture->Handle->width, 16);
  EXPECT_EQ(picture->Handle->height, 8);
  // Index 20 is row 1, column 4 of the 16-wide picture; the tolerance is there for the JPEG cases.
  EXPECT_NEAR(picture->Handle->pixels[20].g, 255, 8);
}

INSTANTIATE_TEST_SUITE_P(Files, TrailingBytes,
                         ::testing::Values(BadFile{"jpeg_newline", Followed(SmallJpeg(), "\n")},
                                           BadFile{"jpeg_text", Followed(SmallJpeg(), "more text")},
                                           BadFile{"png_newline", Followed(SmallPng(), "\n")},
                                           BadFile{"png_text", Followed(SmallPng(), "more text")}),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<std::uint8_t> PngWithBadChecksum() {
  std::vector<std::uint8_t> b = SmallPng();
  // 8 signature bytes, 4 of length, 4 of type and 13 of header data come to 29. Flipping the bits
  // with XOR is sure to change the byte, whatever the checksum was.
  b[29] ^= 0xFF;  // the header chunk's CRC
  return b;
}

std::vector<std::uint8_t> PngClaiming(std::uint32_t side) {
  std::vector<std::uint8_t> b = SmallPng();
  // Width sits at 16 and height at 20, both big-endian: 8192 becomes 0, 0, 0x20, 0. The header
  // checksum is left as it was, so a refusal that names the size has to come before the checksum
  // is tested.
  for (int at : {16, 20}) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(side >> (24 - 8 * i));
  }
  return b;
}

struct Refusal {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* reason;  // a piece of the message after the file's name
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Refusal's namespace.
// Without it a failure would dump the struct's raw bytes.
void PrintTo(const Refusal& test, std::ostream* out) { *out << test.name; }

class RefusedAlone : public ::testing::TestWithParam<Refusal> {};

// The one line is ours, with the file named: no library prints its own, and
// a picture larger than a surface takes is refused before it is decoded.
TEST_P(RefusedAlone, WithOneErrorNamingTheFileAndNothingPrinted) {
  const std::string path = WriteFile(std::string("refused-") + GetParam().name, GetParam().bytes);
  ::testing::internal::CaptureStderr();
  // Stays empty if LoadPicture throws nothing, and then the prefix check below fails.
  std::string message;
  try {
    LoadPicture(path);
  } catch (const core::FileError& error) {
    message = error.what();
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
  EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
}

// png_cut keeps 60 bytes, past the 33 of signature and header chunk, so its size is readable and
// the decoding is what fails. bmp_4097 is one pixel over the limit that
// TakesPicturesOfTheLargestSurfaceSide meets exactly.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedAlone,
    ::testing::Values(
        Refusal{"png_bad_crc", PngWithBadChecksum(), "cannot be decoded"},
        Refusal{"png_cut", Cut(SmallPng(), 60), "cannot be decoded"},
        Refusal{"png_8192", PngClaiming(8192), "8192 x 8192 pixels is larger than 4096"},
        Refusal{"bmp_4097", Bmp24(4097, 1, Corners), "4097 x 1 pixels is larger than 4096"},
        Refusal{"jpeg_cut", Cut(SmallJpeg(), 300), "JPEG data cut short"},
        Refusal{"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0},
                "not a BMP, JPEG, PNG or WebP picture (it is a GIF picture)"},
        Refusal{"text", {'h', 'e', 'l', 'l', 'o'}, "not a BMP, JPEG, PNG or WebP picture"},
        Refusal{"empty", {}, "empty, not a picture"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadPicture, TakesPicturesOfTheLargestSurfaceSide) {
  const auto picture = LoadPicture(WriteFile("wide.bmp", Bmp24(4096, 1, Corners)));
  EXPECT_EQ(picture->Handle->width, 4096);
}

TEST(LoadPicture, MissingFile) {
  EXPECT_THROW(LoadPicture("/nonexistent/marionette.bmp"), core::FileError);
}

TEST(StretchBlt, StretchesTheWholePictureByNearestSamples) {
  const auto picture = LoadPicture(WriteFile("marionette-2x1.bmp", Bmp24(2, 1, Corners)));
  auto pixels = std::make_shared<PixelBuffer>(6, 3, PixelFormat::Rgb565);
  const HDC target = std::make_shared<DeviceContext>(pixels);
  const HDC memory = CreateCompatibleDC(nullptr);
  SelectObject(memory, picture->Handle);
  ASSERT_TRUE(StretchBlt(target, 0, 0, 6, 3, memory, 0, 0, 2, 1, SRCCOPY));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x) {
      // Two source columns over six target columns give three each: red from column 0, then none
      // from column 1.
      EXPECT_EQ(ToRgba8(pixels->Row(y)[x], PixelFormat::Rgb565).r, x < 3 ? 255 : 0) << x << "," << y;
    }
  }
  // A source rectangle larger than the picture reads nothing outside it: the
  // pixels whose samples lie beyond the 2 x 1 picture keep what they had.
  std::fill(pixels->pixels.begin(), pixels->pixels.end(), std::uint16_t{0x1234});
  EXPECT_TRUE(StretchBlt(target, 0, 0, 6, 3, memory, 0, 0, 3, 2, SRCCOPY));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x) {
      // Row 1 must stay untouched, which fits sampling at pixel centres: 1.5 x 2 / 3 = 1.0 is
      // already source row 1, outside the picture. Sampling at the pixel's top edge would give
      // 0.67, still row 0.
      const bool inside = y == 0 && x < 4;  // samples 0, 0, 1, 1, 2, 2 of row 0
      const std::uint16_t seen = pixels->Row(y)[x];
      if (inside) {
        EXPECT_EQ(ToRgba8(seen, PixelFormat::Rgb565).r, x < 2 ? 255 : 0) << x << "," << y;
      } else {
        EXPECT_EQ(seen, 0x1234) << x << "," << y;
      }
    }
  }
  DeleteDC(memory);
}

TEST(WritePng, WritesTheSurfacePicture) {
  PixelBuffer pixels(3, 2, PixelFormat::Rgb565);
  // Row by row, 3 x 2 values; the list replaces the whole buffer, so its length must match the
  // dimensions. Full 5- and 6-bit channels are expected back as exactly 255, since PNG loses
  // nothing.
  pixels.pixels = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0xF800};
  const std::string path = (std::filesystem::temp_directory_path() / "marionette-out.png").string();
  WritePng(path, pixels.View());
  const auto back = LoadPicture(path);
  ASSERT_EQ(back->Handle->width, 3);
  EXPECT_EQ(back->Handle->pixels[0].r, 255);
  EXPECT_EQ(back->Handle->pixels[1].g, 255);
  EXPECT_EQ(back->Handle->pixels[2].b, 255);
}

// A picture that cannot be written says why, in the system's words.
TEST(WritePng, NamesTheFileAndWhyItCannotBeWritten) {
  PixelBuffer pixels(1, 1, PixelFormat::Rgb565);
  const std::string folder = std::filesystem::temp_directory_path().string();
  // A missing directory and a path that is itself a directory fail for different reasons. The
  // expected endings are the system's own error texts, so they depend on the platform's wording.
  const std::pair<std::string, std::string> cases[] = {
      {"/nonexistent/dir/out.png",
       "/nonexistent/dir/out.png: cannot be written: No such file or directory"},
      {folder, folder + ": cannot be written: Is a directory"}};
  for (const auto& [path, message] : cases) {
    try {
      WritePng(path, pixels.View());
      // Records the failure without leaving the loop, so the other case still runs.
      ADD_FAILURE() << path << " was written";
    } catch (const core::FileError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
}

}  // namespace
}  // namespace platform::testing
