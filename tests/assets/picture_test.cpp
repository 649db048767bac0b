// The generated pictures as the texture loader reads them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/read_whole_file.h"
#include "generated_assets.h"
#include "platform/gdi/picture.h"

namespace marionette {
namespace {

// As the deleter of Picture it releases the surface on every way out of a test, including an
// ASSERT that returns early.
struct SurfaceFreer {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceFreer>;

// ReadWholeFile refuses a file over kMaxPictureFileBytes, so whatever is compared through here,
// the character file included, has to fit that picture limit.
std::vector<std::uint8_t> Bytes(const std::filesystem::path& path) {
  return core::ReadWholeFile(path.string(), platform::kMaxPictureFileBytes);
}

// Converts whatever the file holds to RGB24, because PixelAt steps three bytes a pixel. A file
// that cannot be loaded throws, which fails the test with the name and SDL's reason.
Picture Decode(const std::string& name) {
  Picture raw(IMG_Load((testing::GeneratedAssets() / name).string().c_str()));
  if (!raw) throw std::runtime_error(name + ": " + IMG_GetError());
  return Picture(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGB24, 0));
}

struct Rgb {
  int r, g, b;
};
// Rows are pitch bytes apart, which may be more than 3 * w, so the row offset must not be computed
// from the width. Nothing checks x and y: callers keep them inside the picture.
Rgb PixelAt(const SDL_Surface* s, int x, int y) {
  const auto* p = static_cast<const unsigned char*>(s->pixels) + y * s->pitch + 3 * x;
  return {p[0], p[1], p[2]};
}

// The loader's size: the picture's HiMetric size at 96 DPI back to pixels at
// 15 twips per pixel.
long LoaderPixels(int pixels) {
  // 256 pixels give 6773.33, rounded to 6773 HiMetric; 6773 * 0.567 / 15 is 256.02, which rounds
  // back to 256. The factor is slightly large, so the surplus grows with the size: 512 pixels come
  // to 512.08.
  const double himetric = std::round(pixels * 2540.0 / 96);
  return std::lround(himetric * 0.001 * 567 / 15);
}

struct PictureCase {
  const char* name;
  int width, height;
  // Chooses the file check: JPEG frame markers if true, the BMP header if false.
  bool jpeg;
  bool two_pictures;  // front | back, side by side
  bool light_corners;
};

class GeneratedPicture : public ::testing::TestWithParam<PictureCase> {};

// Both sides must survive the trip through LoaderPixels unchanged, or the loader would compute a
// size other than the decoded one.
TEST_P(GeneratedPicture, DecodesWithTheSizeTheLoaderComputes) {
  const PictureCase& c = GetParam();
  Picture raw(IMG_Load((testing::GeneratedAssets() / c.name).string().c_str()));
  ASSERT_TRUE(raw) << IMG_GetError();
  EXPECT_EQ(raw->w, c.width);
  EXPECT_EQ(raw->h, c.height);
  EXPECT_EQ(LoaderPixels(raw->w), raw->w);
  EXPECT_EQ(LoaderPixels(raw->h), raw->h);
  const auto bytes = Bytes(testing::GeneratedAssets() / c.name);
  if (c.jpeg) {
    // Looks at every byte pair instead of walking the segments. Coded JPEG data writes 0xFF as
    // 0xFF 0x00, so image content cannot pass for a frame marker.
    auto has_marker = [&](unsigned char marker) {
      for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == marker) return true;
      }
      return false;
    };
    EXPECT_TRUE(has_marker(0xC0)) << "baseline frame";
    EXPECT_FALSE(has_marker(0xC2)) << "progressive frame";
  } else {
    // The bit count is a little-endian 16-bit number at bytes 28 and 29, so the length is asserted
    // before they are read.
    ASSERT_GT(bytes.size(), 30u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[28] | bytes[29] << 8, 24) << "bits per pixel";
  }
}

TEST_P(GeneratedPicture, HasDistinctHalvesAndLightCornersWhereNeeded) {
  const PictureCase& c = GetParam();
  const Picture picture = Decode(c.name);
  if (c.two_pictures) {
    // Sums the three channel differences of each pixel and the one half a width to its right. The
    // mean per pair must exceed 10, so a 256 by 128 picture, with 16384 pairs, needs a sum over
    // 163840.
    double difference = 0;
    const int half = picture->w / 2;
    for (int y = 0; y < picture->h; ++y) {
      for (int x = 0; x < half; ++x) {
        const Rgb a = PixelAt(picture.get(), x, y), b = PixelAt(picture.get(), x + half, y);
        difference += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
      }
    }
    EXPECT_GT(difference / (half * picture->h), 10) << "the two halves are different pictures";
  }
  if (c.light_corners) {
    for (int y : {0, picture->h - 1}) {
      for (int x : {0, picture->w - 1}) {
        const Rgb p = PixelAt(picture.get(), x, y);
        // Red and green must both reach 200; blue is left free.
        EXPECT_GE(std::min(p.r, p.g), 200) << "corner " << x << "," << y;
      }
    }
  }
}

// The test name is the file name up to the dot, "tete2" for "tete2.bmp", since GoogleTest takes
// only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    FivePictures, GeneratedPicture,
    ::testing::Values(PictureCase{"tete2.bmp", 256, 128, false, true, false},
                      PictureCase{"peau.bmp", 256, 256, false, true, true},
                      PictureCase{"pied.bmp", 128, 128, false, false, false},
                      PictureCase{"texture.jpg", 512, 512, true, false, true},
                      PictureCase{"title4.jpg", 256, 128, true, false, false}),
    [](const auto& info) { return std::string(info.param.name).substr(0, std::string(info.param.name).find('.')); });

// Bright, saturated letters on black: the overlay is added onto the scene.
TEST(Title, IsBrightColoursOnBlack) {
  const Picture title = Decode("title4.jpg");
  int black = 0, bright = 0;
  for (int y = 0; y < title->h; ++y) {
    for (int x = 0; x < title->w; ++x) {
      const Rgb p = PixelAt(title.get(), x, y);
      const int high = std::max({p.r, p.g, p.b}), low = std::min({p.r, p.g, p.b});
      // JPEG is lossy, so black is allowed a little noise. A bright pixel also needs a spread of
      // over 80 between its channels, which keeps white and grey from counting.
      if (high < 12) ++black;
      if (high > 200 && high - low > 80) ++bright;
    }
  }
  // For 256 by 128 pixels this asks for more than 16384 black and more than 819 bright ones.
  const int pixels = title->w * title->h;
  EXPECT_GT(black, pixels / 2);
  EXPECT_GT(bright, pixels / 40);
  for (int x : {0, title->w - 1}) EXPECT_LT(PixelAt(title.get(), x, 0).r, 12);
}

// Dark stones, so the cyan help text and the title added onto the ground
// stand out; only the light corner stone is bright.
TEST(Ground, IsDarkUnderTheTextAndTitle) {
  const Picture ground = Decode("texture.jpg");
  double sum = 0;
  int bright = 0;
  for (int y = 0; y < ground->h; ++y) {
    for (int x = 0; x < ground->w; ++x) {
      const Rgb p = PixelAt(ground.get(), x, y);
      // Brightness is the strongest channel, so a pure blue of 200 counts as bright although its
      // average is low.
      const int high = std::max({p.r, p.g, p.b});
      sum += high;
      if (high > 150) ++bright;
    }
  }
  const int pixels = ground->w * ground->h;
  EXPECT_LT(sum / pixels, 110);
  EXPECT_LT(bright, pixels / 100);
}

// A time stamp or an unseeded random number in the output would make the two runs differ here.
TEST(AssetSet, IsByteIdenticalOnEveryRun) {
  const testing::FreshAssets again;
  for (const char* name : kProgramFiles) {
    EXPECT_EQ(Bytes(testing::GeneratedAssets() / name), Bytes(again.Dir() / name)) << name;
  }
}

// A file named as the folder keeps its own bytes, which are none of the set's.
TEST(AssetSet, IsNotWrittenOverAFile) {
  // Used here for its folder, which is removed with notes.txt in it when the test ends.
  const testing::FreshAssets assets;
  const auto file = assets.Dir() / "notes.txt";
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the tool starts.
  std::ofstream(file) << "not a folder\n";
  EXPECT_EQ(testing::RunTool(MARIONETTE_MAKE_ASSETS, {file.string()}).status, 1);
  const std::vector<unsigned char> kept{'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'l', 'd', 'e', 'r', '\n'};
  EXPECT_EQ(Bytes(file), kept);
}

TEST(AssetSet, PassesTheCharacterFileCheck) {
  const auto run = testing::RunTool(MARIONETTE_TOOL, {"check", (testing::GeneratedAssets() / "heros.ani").string()});
  EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
}  // namespace marionette
