/*
 * Checks how a 16-bit picture is placed, converted and redrawn on SDL surfaces held in memory,
 * with no window. The tests follow the order that SurfaceBlit needs: Fit for a target and a
 * picture size, then Draw, which returns the rectangle it changed. Later draws depend on the
 * picture drawn before, so each test starts with its own blit. Expected pixels are worked out
 * apart from the blit, through SDL_MapRGB, and read back raw from the surface.
 */
#include "platform/window/surface_blit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/errors.h"
#include "platform/window/sdl_pixels.h"

namespace platform {
namespace {

// Lets unique_ptr own a surface, so it is freed when a check returns early or an exception passes.
struct FreeSurface {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

Surface MakeSurface(int width, int height, Uint32 format) {
  Surface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 0, format));
  if (!surface) throw core::PlatformError("SDL_CreateRGBSurfaceWithFormat", SDL_GetError());
  return surface;
}

// The pitch counts bytes, so the row is found through a byte pointer before the cast. Only 2 and 4
// bytes a pixel are read correctly: a size other than 2 is taken as 4.
Uint32 PixelAt(const SDL_Surface& surface, int x, int y) {
  const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch;
  if (surface.format->BytesPerPixel == 2) return reinterpret_cast<const std::uint16_t*>(row)[x];
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

// RGB565 as the GPU widens it to 8 bits a channel, then in the surface's format.
Uint32 Expected(const SDL_Surface& surface, std::uint16_t p) {
  // The top bits are repeated below, so that full stays full: red 31 becomes 248 | 7 = 255. The
  // grey 0x8410 has 16, 32, 16 and becomes 132, 130, 132. SDL_MapRGB then cuts these to the
  // surface's depth and sets any alpha bits to opaque.
  const unsigned r = p >> 11, g = p >> 5 & 0x3F, b = p & 0x1F;
  return SDL_MapRGB(surface.format, Uint8(r << 3 | r >> 2), Uint8(g << 2 | g >> 4),
                    Uint8(b << 3 | b >> 2));
}

struct LetterboxCase {
  int screen_width, screen_height;
  PixelRect area;
};

class Letterbox : public testing::TestWithParam<LetterboxCase> {};

TEST_P(Letterbox, FitsThePictureCentredWithItsAspect) {
  const PixelRect area = LetterboxOf(640, 480, GetParam().screen_width, GetParam().screen_height);
  const PixelRect& expected = GetParam().area;
  EXPECT_EQ((std::vector{area.x, area.y, area.w, area.h}),
            (std::vector{expected.x, expected.y, expected.w, expected.h}));
}

// At 1280 x 720 the height limits: 720 x 4 / 3 = 960 wide, leaving bars of (1280 - 960) / 2 = 160.
// Odd sizes round down: 321 x 100 gives 133 wide at (321 - 133) / 2 = 94, and 320 x 241 leaves its
// one spare row below the picture.
INSTANTIATE_TEST_SUITE_P(Screens, Letterbox,
                         testing::Values(LetterboxCase{640, 480, {0, 0, 640, 480}},
                                         LetterboxCase{1280, 720, {160, 0, 960, 720}},
                                         LetterboxCase{1920, 1080, {240, 0, 1440, 1080}},
                                         LetterboxCase{1280, 1024, {0, 32, 1280, 960}},
                                         LetterboxCase{800, 600, {0, 0, 800, 600}},
                                         LetterboxCase{321, 100, {94, 0, 133, 100}},
                                         LetterboxCase{320, 241, {0, 0, 320, 240}}));

TEST(UnionOf, HoldsBothAndAnEmptyRectangleAddsNothing) {
  const auto as_vector = [](const PixelRect& r) { return std::vector{r.x, r.y, r.w, r.h}; };
  // The columns run from 0 to 10 + 5 = 15 and the rows from 20 to 30 + 10 = 40, hence 15 x 20.
  EXPECT_EQ(as_vector(UnionOf({10, 20, 5, 5}, {0, 30, 2, 10})), (std::vector{0, 20, 15, 20}));
  EXPECT_EQ(as_vector(UnionOf({}, {3, 4, 5, 6})), (std::vector{3, 4, 5, 6}));
  // The empty rectangle lies far off at 100, 100, so counting its corner would stretch the result.
  EXPECT_EQ(as_vector(UnionOf({3, 4, 5, 6}, {100, 100, 0, 0})), (std::vector{3, 4, 5, 6}));
}

// Every RGB565 value, one to one, on surfaces of the formats screens have.
class SurfaceFormats : public testing::TestWithParam<Uint32> {};

TEST_P(SurfaceFormats, EveryColourBecomesTheSurfacesOwn) {
  std::vector<std::uint16_t> picture(256 * 256);
  // Value i lies at column i % 256 of row i / 256, and the surface has the picture's size, so no
  // scaling hides a value.
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = std::uint16_t(i);
  const Surface surface = MakeSurface(256, 256, GetParam());
  SurfaceBlit blit;
  blit.Fit(ViewOf(*surface), 256, 256);
  blit.Draw(picture.data(), 256, ViewOf(*surface));
  int wrong = 0;
  for (int i = 0; i < 256 * 256; ++i) {
    const Uint32 seen = PixelAt(*surface, i % 256, i / 256);
    const Uint32 expected = Expected(*surface, std::uint16_t(i));
    // Each mismatch is counted, as ++wrong runs whenever the colours differ, but only the first
    // three are printed.
    if (seen != expected && ++wrong <= 3) {
      ADD_FAILURE() << std::hex << "RGB565 " << i << " became " << seen << ", not " << expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, SurfaceFormats,
                         testing::Values(SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_BGR565,
                                         SDL_PIXELFORMAT_XRGB1555, SDL_PIXELFORMAT_XRGB8888,
                                         SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888,
                                         SDL_PIXELFORMAT_RGBA8888),
                         [](const testing::TestParamInfo<Uint32>& info) {
                           // Skips the 16 characters of SDL_PIXELFORMAT_, leaving a short test
                           // name such as RGB565.
                           return std::string(SDL_GetPixelFormatName(info.param) + 16);
                         });

// A 4 x 2 picture (in rows of 5) on a 6 x 4 surface: scaled to 6 x 3, the
// nearest texel to each pixel's centre, a black bar below.
TEST(SurfaceBlit, ScalesToTheNearestTexelAndPaintsTheBarsBlack) {
  for (const Uint32 format : {SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_XRGB8888}) {
    const std::vector<std::uint16_t> picture = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x1234,
                                                0x8410, 0xF81F, 0x07FF, 0xFFE0, 0x4321};
    const Surface surface = MakeSurface(6, 4, format);
    // A raw pixel value that is not black, so the bar passes only if it is really painted.
    SDL_FillRect(surface.get(), nullptr, 0x5555);
    SurfaceBlit blit;
    blit.Fit(ViewOf(*surface), 4, 2);
    const PixelRect area = blit.Draw(picture.data(), 5, ViewOf(*surface));
    EXPECT_EQ((std::vector{area.x, area.y, area.w, area.h}), (std::vector{0, 0, 6, 3}));
    // Pixel x has its centre at (x + 0.5) x 4 / 6 texels: x = 1 falls on 1.0 and takes texel 1, x
    // = 3 on 2.33 and takes texel 2. In rows, -1 marks the bar. The fifth value of each picture
    // row is padding and must not show.
    const int columns[6] = {0, 1, 1, 2, 3, 3};
    const int rows[4] = {0, 1, 1, -1};
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 6; ++x) {
        const std::uint16_t texel =
            rows[y] < 0 ? 0 : picture[std::size_t(rows[y] * 5 + columns[x])];
        EXPECT_EQ(PixelAt(*surface, x, y), Expected(*surface, texel))
            << SDL_GetPixelFormatName(format) << " at " << x << ", " << y;
      }
    }
  }
}

// 8 x 4 scaled by 1.5 to 12 x 6 on a 14 x 6 surface (bars 1 wide). After the
// first picture only changed texels are drawn again: marks elsewhere stay.
TEST(SurfaceBlit, DrawsAgainOnlyWhatChangedAndSaysWhere) {
  const int columns[12] = {0, 1, 1, 2, 3, 3, 4, 5, 5, 6, 7, 7};
  const int rows[6] = {0, 1, 1, 2, 3, 3};
  for (const Uint32 format : {SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_XRGB8888}) {
    std::vector<std::uint16_t> picture(8 * 4, 0x8410);
    const Surface surface = MakeSurface(14, 6, format);
    SurfaceBlit blit;
    blit.Fit(ViewOf(*surface), 8, 4);
    const PixelRect all = blit.Draw(picture.data(), 8, ViewOf(*surface));
    EXPECT_EQ((std::vector{all.x, all.y, all.w, all.h}), (std::vector{1, 0, 12, 6}));
    const PixelRect none = blit.Draw(picture.data(), 8, ViewOf(*surface));
    EXPECT_EQ(none.w * none.h, 0);

    // The mark goes onto the surface behind the blit's back. The picture has not changed there, so
    // the next Draw must leave it alone.
    const Uint32 mark = 0x1234;
    const SDL_Rect marked = SdlRectOf(all);
    SDL_FillRect(surface.get(), &marked, mark);
    picture[1 * 8 + 2] = 0xF800;
    picture[2 * 8 + 5] = 0x001F;
    const PixelRect changed = blit.Draw(picture.data(), 8, ViewOf(*surface));
    // Picture columns 2-5 are area columns 3-8, picture rows 1-2 area rows 1-3.
    EXPECT_EQ((std::vector{changed.x, changed.y, changed.w, changed.h}), (std::vector{4, 1, 6, 3}));
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 12; ++x) {
        const int texel = rows[y] * 8 + columns[x];
        // The returned rectangle bounds both changes, but not all of it is painted: texel 5 of row
        // 1 lies inside and must still show the mark.
        const bool drawn = texel == 1 * 8 + 2 || texel == 2 * 8 + 5;
        EXPECT_EQ(PixelAt(*surface, x + 1, y),
                  drawn ? Expected(*surface, picture[std::size_t(texel)]) : mark)
            << SDL_GetPixelFormatName(format) << " at " << x << ", " << y;
      }
    }
  }
}

// A row of 13 pixels changed in the columns given: the changed part spans the
// first to the last of them, wherever they fall among the row's words.
struct ChangedColumns {
  std::vector<int> columns;
  // end is one past the last changed column: columns 1 and 11 give first 1, end 12 and a width of
  // 11.
  int first, end;
};

class ChangedSpan : public testing::TestWithParam<ChangedColumns> {};

TEST_P(ChangedSpan, RunsFromTheFirstToTheLastChangedPixel) {
  // 13 is odd, so the last pixel of a row never fills a word of two or more pixels and has to be
  // compared apart.
  std::vector<std::uint16_t> picture(13 * 2, 0x8410);
  const Surface surface = MakeSurface(13, 2, SDL_PIXELFORMAT_RGB565);
  SurfaceBlit blit;
  blit.Fit(ViewOf(*surface), 13, 2);
  blit.Draw(picture.data(), 13, ViewOf(*surface));
  for (const int column : GetParam().columns) picture[13 + std::size_t(column)] = 0xFFFF;
  const PixelRect changed = blit.Draw(picture.data(), 13, ViewOf(*surface));
  EXPECT_EQ((std::vector{changed.x, changed.y, changed.w, changed.h}),
            (std::vector{GetParam().first, 1, GetParam().end - GetParam().first, 1}));
  // The whole row is read, so a span that stops short or spoils an unchanged neighbour is seen
  // too.
  for (int x = 0; x < 13; ++x) EXPECT_EQ(PixelAt(*surface, x, 1), picture[13 + std::size_t(x)]) << x;
}

INSTANTIATE_TEST_SUITE_P(Columns, ChangedSpan,
                         testing::Values(ChangedColumns{{0}, 0, 1}, ChangedColumns{{3}, 3, 4},
                                         ChangedColumns{{4}, 4, 5}, ChangedColumns{{12}, 12, 13},
                                         ChangedColumns{{8, 9}, 8, 10}, ChangedColumns{{1, 11}, 1, 12},
                                         ChangedColumns{{0, 12}, 0, 13}));

// A Wayland window draws on two buffers by turns: the pixels' place is not
// part of the fit, their size, rows and layout are.
TEST(SurfaceBlit, FitsOnlyTheTargetShapeAndPictureSizeItWasFittedTo) {
  const Surface surface = MakeSurface(64, 48, SDL_PIXELFORMAT_XRGB8888);
  const Surface other = MakeSurface(64, 48, SDL_PIXELFORMAT_XRGB8888);
  // One pixel more makes the rows 65 x 4 = 260 bytes instead of 256. The next surface keeps size
  // and rows and differs only in the order of its channels.
  const Surface wider = MakeSurface(65, 48, SDL_PIXELFORMAT_XRGB8888);
  const Surface bgr = MakeSurface(64, 48, SDL_PIXELFORMAT_XBGR8888);
  SurfaceBlit blit;
  EXPECT_FALSE(blit.Fits(ViewOf(*surface), 32, 24));
  blit.Fit(ViewOf(*surface), 32, 24);
  EXPECT_TRUE(blit.Fits(ViewOf(*surface), 32, 24));
  EXPECT_TRUE(blit.Fits(ViewOf(*other), 32, 24));
  EXPECT_FALSE(blit.Fits(ViewOf(*surface), 32, 25));
  EXPECT_FALSE(blit.Fits(ViewOf(*wider), 32, 24));
  EXPECT_FALSE(blit.Fits(ViewOf(*bgr), 32, 24));
}

// ARGB2101010 passes because it packs its channels into 32 bits, whatever their widths. The three
// refused have 3 bytes a pixel, palette indices, or brightness and colour in shared groups.
TEST(SurfaceBlit, WritesOnlyPacked16And32BitPixels) {
  EXPECT_TRUE(PixelLayoutOf(SDL_PIXELFORMAT_RGB565));
  EXPECT_TRUE(PixelLayoutOf(SDL_PIXELFORMAT_ARGB2101010));
  EXPECT_FALSE(PixelLayoutOf(SDL_PIXELFORMAT_RGB24));
  EXPECT_FALSE(PixelLayoutOf(SDL_PIXELFORMAT_INDEX8));
  EXPECT_FALSE(PixelLayoutOf(SDL_PIXELFORMAT_YUY2));
  const Surface surface = MakeSurface(8, 8, SDL_PIXELFORMAT_RGB24);
  EXPECT_THROW(ViewOf(*surface), core::PlatformError);
  std::vector<std::uint8_t> pixels(8 * 8 * 3);
  SurfaceBlit blit;
  // This view is built by hand, 8 x 3 = 24 bytes a row, so it never meets the check in ViewOf: Fit
  // must refuse 3-byte pixels by itself.
  EXPECT_THROW(blit.Fit({pixels.data(), 8, 8, 24, {3, 0xFF0000, 0xFF00, 0xFF, 0}}, 8, 8),
               core::PlatformError);
}

}  // namespace
}  // namespace platform
