// The help texts and the frame rate, in cyan, written over every picture. The
// expected text is drawn with the program's own text drawing on an empty
// picture: where it covers a pixel fully, the picture must be cyan; around it,
// where it leaves a pixel alone, the picture must not be; where it covers a
// pixel in part, the picture is at least as green and blue as the drawing,
// whatever lies beneath (cyan has all of both). Over black (below
// the horizon of the first picture, in the sky of the others) the picture
// must be that drawing exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/gdi/text.h"
#include "scene.h"
#include "shot.h"

namespace marionette::e2e {
namespace {

const platform::Rgba8 kCyan{0, 255, 255, 255};
const char* const kRenderHelp = "[Space] : Change render (skeleton/solid : squelette/solide)";
const char* const kMoveHelp = "Arrow keys / Fléches : Move / Bouge";

struct Text {
  int x, y;
  std::string text;
};

struct Comparison {
  int mask_mismatches = 0;   // against the drawing over an unknown background
  int exact_mismatches = 0;  // not as drawn on black
};

// How many pixels around `text` disagree with it.
Comparison Compare(const Picture& picture, const Text& text) {
  platform::PixelBuffer expected(kScreenWidth, kScreenHeight, platform::PixelFormat::Rgb565);
  platform::DrawText(expected, text.x, text.y, text.text, kCyan);
  const std::uint16_t cyan = platform::FromRgba8(kCyan, platform::PixelFormat::Rgb565);
  Mask drawn;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (expected.View().At(x, y) != 0) drawn.Set(x, y);
    }
  }
  const Rect bounds = drawn.Bounds();
  EXPECT_FALSE(bounds.Empty()) << '"' << text.text << "\" draws nothing";
  const Rect around{std::max(bounds.left - 3, 0), std::max(bounds.top - 3, 0),
                    std::min(bounds.right + 3, kScreenWidth),
                    std::min(bounds.bottom + 3, kScreenHeight)};
  Comparison comparison;
  for (int y = around.top; y < around.bottom; ++y) {
    for (int x = around.left; x < around.right; ++x) {
      const std::uint16_t want = expected.View().At(x, y);
      const bool cyan_seen = picture.At(x, y) == cyan;
      const std::uint16_t seen = picture.At(x, y);
      const bool too_faint = Green(seen) < Green(want) - 1 || Blue(seen) < Blue(want) - 1;
      if ((want == cyan && !cyan_seen) || (want == 0 && cyan_seen) || too_faint) {
        ++comparison.mask_mismatches;
      }
      if (picture.At(x, y) != want) ++comparison.exact_mismatches;
    }
  }
  return comparison;
}

struct HelpCase {
  const char* name;
  int frames;
  const char* keys;
};

void PrintTo(const HelpCase& test, std::ostream* out) { *out << test.name; }

class HelpTextTest : public ShotTestWithParam<HelpCase> {};

TEST_P(HelpTextTest, StandsAtItsPlaceInCyan) {
  const Picture picture = ShotPicture({.frames = GetParam().frames, .keys = GetParam().keys});
  EXPECT_EQ(Compare(picture, {200, 400, kRenderHelp}).mask_mismatches, 0);
  EXPECT_EQ(Compare(picture, {200, 420, kMoveHelp}).mask_mismatches, 0);
  EXPECT_GT(Compare(picture, {201, 400, kRenderHelp}).mask_mismatches, 0);
  EXPECT_GT(Compare(picture, {200, 420, "Arrow keys / Fléches : Walk / Bouge"}).mask_mismatches, 0);
}

using FirstPictureTextTest = ShotTest;

// Nothing of the scene lies below the horizon of the first picture.
TEST_F(FirstPictureTextTest, IsExactlyTheDrawnText) {
  const Picture picture = ShotPicture({.frames = 1});
  EXPECT_EQ(Compare(picture, {200, 400, kRenderHelp}).exact_mismatches, 0);
  EXPECT_EQ(Compare(picture, {200, 420, kMoveHelp}).exact_mismatches, 0);
  EXPECT_GT(Compare(picture, {200, 420, "Arrow keys / Fleches : Move / Bouge"}).exact_mismatches,
            0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, HelpTextTest,
                         ::testing::Values(HelpCase{"FirstPicture", 1, ""},
                                           HelpCase{"OverTheGround", 5, ""},
                                           HelpCase{"LinesOnly", 5, "1:space,2:space"},
                                           HelpCase{"Walking", 30, "1-29:up"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RateCase {
  int frame_ms;
  int frames;
  int fps;
};

void PrintTo(const RateCase& test, std::ostream* out) {
  *out << "picture " << test.frames << " at " << test.frame_ms << " ms shows " << test.fps;
}

class FrameRateTest : public ShotTestWithParam<RateCase> {};

// The virtual clock reads 1000 ms at the start: the first update, at the end of
// frame 1, finds no frame over a whole second and shows 0; the next one, once
// more than a second has passed, counts the frames since and shows the rate.
TEST_P(FrameRateTest, ShowsTheWholeNumberOfFramesPerSecond) {
  const RateCase& test = GetParam();
  const Picture picture = ShotPicture({.frames = test.frames, .frame_ms = test.frame_ms});
  const Comparison right = Compare(picture, {0, 0, "FPS : " + std::to_string(test.fps)});
  EXPECT_EQ(right.mask_mismatches, 0);
  // The first picture's sky may hold some of the character, seen from where it stands.
  if (test.frames > 1) {
    EXPECT_EQ(right.exact_mismatches, 0);
  }
  EXPECT_GT(Compare(picture, {0, 0, "FPS : " + std::to_string(test.fps + 1)}).mask_mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Clock, FrameRateTest,
                         ::testing::Values(RateCase{16, 1, 0}, RateCase{16, 64, 0},
                                           RateCase{16, 65, 62}, RateCase{16, 200, 62},
                                           RateCase{33, 32, 0}, RateCase{33, 33, 30},
                                           RateCase{40, 28, 25}, RateCase{7, 200, 142},
                                           RateCase{500, 5, 2},
                                           // frames longer than a second
                                           RateCase{1500, 3, 0},
                                           // a clock that stands still never updates
                                           RateCase{0, 100, 0}));

}  // namespace
}  // namespace marionette::e2e
