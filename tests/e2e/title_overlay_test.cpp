// The title picture is drawn over the lower-left 192 x 96 pixels with additive
// blending: its colours add onto the picture beneath, black adds nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "scene.h"
#include "shot.h"

namespace marionette::e2e {
namespace {

std::array<int, 3> Channels(std::uint16_t pixel) { return {Red(pixel), Green(pixel), Blue(pixel)}; }
constexpr std::array<int, 3> kChannelMax{31, 63, 31};

class TitleOverlayTest : public ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    if (IsSkipped()) return;
    black_title_.emplace();
    black_title_->Paint("title4.jpg", {0, 0, 0, 255});
    const Picture black = ReadPng(black_title_->File("title4.jpg"));
    ASSERT_TRUE(
        std::all_of(black.pixels.begin(), black.pixels.end(), [](auto p) { return p == 0; }));
  }

  // The same run with the title picture all black: the scene as it is beneath the title.
  Picture Beneath(int frames) const {
    return ShotPicture({.dir = black_title_->Path(), .frames = frames});
  }

  std::optional<FolderCopy> black_title_;
};

TEST_F(TitleOverlayTest, ChangesNothingOutsideTheLowerLeftCorner) {
  const Picture with_title = ShotPicture({.frames = 2}), beneath = Beneath(2);
  const Mask changed = Differences(with_title, beneath);
  const Rect bounds = changed.Bounds();
  EXPECT_GT(changed.Count(), 0);
  EXPECT_GE(bounds.left, kTitleArea.left);
  EXPECT_GE(bounds.top, kTitleArea.top);
  EXPECT_LE(bounds.right, kTitleArea.right);
  EXPECT_LE(bounds.bottom, kTitleArea.bottom);
}

// The first picture shows no ground, so there the title shows much as it is;
// over the ground of the second, each channel is the sum of the two, up to
// its largest value.
TEST_F(TitleOverlayTest, AddsItsColoursOntoTheGround) {
  const Picture title_first = ShotPicture({.frames = 1}), beneath_first = Beneath(1);
  const Picture title_second = ShotPicture({.frames = 2}), beneath_second = Beneath(2);
  EXPECT_GT(CountDifferences(beneath_first, beneath_second, kTitleArea), 0);
  int compared = 0, brightened = 0;
  for (int y = kTitleArea.top; y < kTitleArea.bottom; ++y) {
    for (int x = kTitleArea.left; x < kTitleArea.right; ++x) {
      const auto first = Channels(title_first.At(x, y)),
                 under_first = Channels(beneath_first.At(x, y));
      const auto second = Channels(title_second.At(x, y)),
                 under_second = Channels(beneath_second.At(x, y));
      for (int c = 0; c < 3; ++c) {
        ASSERT_GE(second[c], under_second[c]) << "at " << x << ", " << y << ", channel " << c;
        brightened += second[c] > under_second[c] ? 1 : 0;
        if (first[c] == kChannelMax[c]) continue;  // saturated: the title's own value is not known
        const int title = first[c] - under_first[c];
        ASSERT_EQ(second[c], std::min(under_second[c] + title, kChannelMax[c]))
            << "at " << x << ", " << y << ", channel " << c;
        ++compared;
      }
    }
  }
  const int channels =
      3 * (kTitleArea.right - kTitleArea.left) * (kTitleArea.bottom - kTitleArea.top);
  EXPECT_GT(compared, channels / 2);
  EXPECT_GT(brightened, channels / 20);
}

}  // namespace
}  // namespace marionette::e2e
