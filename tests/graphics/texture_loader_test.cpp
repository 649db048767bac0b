// Textures: the format search, memory placement by device, the picture's own
// size or the one asked for, and the failures that do and do not end the program.
#include <gtest/gtest.h>

#include "../platform/gdi/picture_files.h"
#include "graphics/texture_loader.h"
#include "platform/gdi/picture.h"
#include "program_objects.h"

namespace marionette::testing {
namespace {

using platform::PixelFormat;

// Only the bit count differs from 565, so that alone has to make the format search pass the entry
// over.
DDPIXELFORMAT ThirtyTwoBit() {
  DDPIXELFORMAT f = platform::Rgb565Format();
  f.dwRGBBitCount = 32;
  return f;
}
// The bit count and masks stay those of 565 and only the FourCC is set, so a search that looked at
// the depth alone would take this entry.
DDPIXELFORMAT FourCC16() {
  DDPIXELFORMAT f = platform::Rgb565Format();
  f.dwFourCC = 0x32595559;
  return f;
}

class TextureLoader : public ProgramObjects {
 protected:
  // The set-up on a driver with these texture formats and this device.
  void SetUpDevice(std::vector<DDPIXELFORMAT> formats = {platform::Argb4444Format(), platform::Rgb565Format()},
                   const std::string& guid = "IID_IDirect3DRGBDevice") {
    // The driver goes in after InitDisplay and before InitDirect3D, so that the device and the
    // textures made later meet its device list and formats. Moving the swap below InitDirect3D
    // would leave those steps working from another driver.
    platform::DisplayDriver driver = platform::DefaultDisplayDriver();
    driver.devices = {{guid, "test device"}};
    driver.texture_formats = std::move(formats);
    InitDisplay(nullptr);
    DDraw = std::make_shared<DirectDraw7>(driver);
    InitDirect3D();
    CreateZBuffer();
    InitDevice();
  }
};

// TextureLoader already brings in the gtest Test base, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class FormatChoice : public TextureLoader, public ::testing::WithParamInterface<int> {};

TEST_P(FormatChoice, AlphaOnlyWhenTheOptionsAskForIt) {
  SetUpDevice();
  const auto texture = CreateTexture("", std::int16_t(GetParam()), 64, 64);
  ASSERT_NE(texture, nullptr);
  // SetUpDevice lists 4444 before 565. With options 0 the loader therefore has to skip an entry it
  // could use, and taking the first entry would fail here.
  EXPECT_EQ(texture->Format(), GetParam() == 0 ? PixelFormat::Rgb565 : PixelFormat::Argb4444);
  EXPECT_EQ(texture->Width(), 64);
  EXPECT_EQ(texture->Height(), 64);
}

// 1, 2 and 3 set the two low option bits singly and together; each is expected to give the alpha
// format.
INSTANTIATE_TEST_SUITE_P(Options, FormatChoice, ::testing::Values(0, 1, 2, 3));

// Nothing accepted: the FourCC entry read last goes on and the platform
// refuses it; the loader returns no surface and does not end the program.
TEST_F(TextureLoader, NoAcceptableFormatGivesNoBlankSurface) {
  SetUpDevice({ThirtyTwoBit(), FourCC16()});
  EXPECT_EQ(CreateTexture("", 0, 64, 64), nullptr);
}

TEST_F(TextureLoader, BlankTextureWithoutASizeIsNoSurface) {
  SetUpDevice();
  // One zero side is enough for a null result, even with a width of 64.
  EXPECT_EQ(CreateTexture("", 0, 64, 0), nullptr);
}

TEST_F(TextureLoader, WithoutADeviceNothingIsMadeAndNothingEnds) {
  // SetUpDevice is left out on purpose: only the display exists, and the loader answers null here
  // where a bad file ends the program.
  InitDisplay(nullptr);
  EXPECT_EQ(CreateTexture("", 0, 64, 64), nullptr);
}

struct Placement {
  std::string guid;
  std::uint32_t caps, caps2;
};

class MemoryPlacement : public TextureLoader, public ::testing::WithParamInterface<Placement> {};

TEST_P(MemoryPlacement, FollowsTheDevice) {
  // A single format leaves the search no choice, so the cases differ by device alone.
  SetUpDevice({platform::Rgb565Format()}, GetParam().guid);
  const auto texture = CreateTexture("", 0, 8, 8);
  ASSERT_NE(texture, nullptr);
  // Both flag words are compared whole, so an extra flag fails as well as a missing one.
  EXPECT_EQ(texture->Caps().dwCaps, GetParam().caps);
  EXPECT_EQ(texture->Caps().dwCaps2, GetParam().caps2);
}

// The RGB device draws in software and has its textures in system memory. The HAL device gets no
// memory flag in dwCaps; dwCaps2 hands the placement to the texture manager.
INSTANTIATE_TEST_SUITE_P(
    Devices, MemoryPlacement,
    ::testing::Values(Placement{"IID_IDirect3DRGBDevice", DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, 0},
                      Placement{"IID_IDirect3DHALDevice", DDSCAPS_TEXTURE, DDSCAPS2_TEXTUREMANAGE}));

// Red grows with x and green with y, up to 63 * 4 = 252 and 31 * 8 = 248, so neither wraps in a 64
// x 32 picture. Blue is set in the last pixel alone and marks the bottom right corner.
platform::Rgba8 Pattern(int x, int y) {
  return {std::uint8_t(x * 4), std::uint8_t(y * 8), std::uint8_t(x == 63 && y == 31 ? 255 : 0), 255};
}

struct SizeCase {
  int width, height, texture_width, texture_height;
};

class PictureSize : public TextureLoader, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PictureSize, OwnSizeUnlessBothAreGiven) {
  SetUpDevice();
  const std::string path = platform::testing::WriteFile("marionette-64x32.bmp",
                                                        platform::testing::Bmp24(64, 32, Pattern));
  const auto texture = CreateTexture(path, 0, GetParam().width, GetParam().height);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), GetParam().texture_width);
  EXPECT_EQ(texture->Height(), GetParam().texture_height);
  // The whole picture over the whole texture: corner to corner.
  const platform::PixelView p = texture->Pixels();
  const auto colour = [&](int x, int y) { return platform::ToRgba8(p.At(x, y), p.format); };
  EXPECT_EQ(colour(0, 0).r, 0);
  // Only the last source pixel has blue, so this holds only if that pixel lands in the last
  // texture pixel.
  EXPECT_EQ(colour(p.width - 1, p.height - 1).b, 255);
  // Options 0 gives a 565 texture, so red keeps 5 bits and green 6. 252 may come back as 248 or
  // 255 depending on how the bits are widened, and the margin of 4 takes both.
  EXPECT_NEAR(colour(p.width - 1, 0).r, 252, 4);
  EXPECT_NEAR(colour(0, p.height - 1).g, 248, 4);
}

// A width of 256 without a height is ignored and the picture stays 64 x 32. With both given it is
// stretched, 4 times across and 8 times down.
INSTANTIATE_TEST_SUITE_P(Sizes, PictureSize,
                         ::testing::Values(SizeCase{0, 0, 64, 32}, SizeCase{256, 0, 64, 32},
                                           SizeCase{256, 256, 256, 256}));

TEST(HiMetricToPixels, QuotientJustAbove256) {
  EXPECT_EQ(HiMetricToPixels(6773, 15), 256);
  EXPECT_EQ(HiMetricToPixels(platform::PixelsToHiMetric(1000), 15), 1000);
}

struct BadPicture {
  const char* name;
  std::vector<std::uint8_t> bytes;  // empty: no file at all
};

class EndsTheProgram : public TextureLoader, public ::testing::WithParamInterface<BadPicture> {};

TEST_P(EndsTheProgram, WithStatus1AndTheFileNamed) {
  SetUpDevice();
  std::string path = "/nonexistent/marionette/" + std::string(GetParam().name);
  // Either path ends in the case's name, which the message is searched for below.
  if (!GetParam().bytes.empty()) path = platform::testing::WriteFile(GetParam().name, GetParam().bytes);
  std::string message;
  EXPECT_EQ(EndStatus([&] { CreateTexture(path, 0, 0, 0); }, &message), 1);
  EXPECT_NE(message.find(GetParam().name), std::string::npos) << message;
  EXPECT_EQ(Device, nullptr);  // released on the way out
}

// A 16 x 16 picture of 24 bits has 768 bytes of pixels after the usual 54 of headers. Cutting at
// 200 leaves the headers whole and little more than three rows of 48 bytes, so the failure lies in
// the pixel data.
std::vector<std::uint8_t> CutBmp() {
  auto b = platform::testing::Bmp24(16, 16, Pattern);
  b.resize(200);
  return b;
}

INSTANTIATE_TEST_SUITE_P(Files, EndsTheProgram,
                         ::testing::Values(BadPicture{"missing.bmp", {}},
                                           BadPicture{"marionette-not-a-picture.jpg", {'G', 'I', 'F', '8', '9', 'a'}},
                                           BadPicture{"marionette-cut.bmp", CutBmp()}));

}  // namespace
}  // namespace marionette::testing
