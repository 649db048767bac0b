#include "platform/gdi/coverage_mix.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// Every red, green and blue value at least once among 64 pixels.
std::vector<std::uint16_t> EveryChannelValue() {
  std::vector<std::uint16_t> pixels;
  for (unsigned k = 0; k < 64; ++k) pixels.push_back(static_cast<std::uint16_t>((k % 32) << 11 | k << 5 | (31 - k % 32)));
  return pixels;
}

class CoverageMix : public testing::TestWithParam<Rgba8> {};

// Eight at a time gives what one at a time gives, for every channel value and coverage.
TEST_P(CoverageMix, EightWideEqualsOneAtATime) {
  const std::vector<std::uint16_t> start = EveryChannelValue();
  for (unsigned c = 0; c < 256; ++c) {
    std::vector<std::uint8_t> coverage(start.size() + kCoveragePadding, static_cast<std::uint8_t>(c));
    std::vector<std::uint16_t> wide = start, single = start;
    MixCoverage(wide.data(), coverage.data(), int(wide.size()), int(wide.size()), GetParam(), PixelFormat::Rgb565);
    for (std::size_t i = 0; i < single.size(); ++i) {
      MixCoverage(&single[i], &coverage[i], 1, 1, GetParam(), PixelFormat::Rgb565);
    }
    ASSERT_EQ(wide, single) << "coverage " << c;
  }
}

INSTANTIATE_TEST_SUITE_P(Colours, CoverageMix,
                         testing::Values(Rgba8{0, 0, 0, 255}, Rgba8{255, 255, 255, 255}, Rgba8{0, 255, 255, 255},
                                         Rgba8{200, 13, 97, 255}));

TEST(CoverageMix, FullCoverageGivesTheColourAndNoneKeepsThePixel) {
  std::vector<std::uint16_t> pixels(11, 0x1234);
  std::vector<std::uint8_t> coverage(11 + kCoveragePadding, 0);
  coverage[2] = 255;
  coverage[7] = 255;  // past the run: not drawn
  // Five pixels from the second on, in a row with eight left: one group of
  // eight whose last three lanes lie past the run.
  MixCoverage(pixels.data() + 1, coverage.data() + 1, 5, 8, {0, 255, 255, 255}, PixelFormat::Rgb565);
  std::vector<std::uint16_t> expected(11, 0x1234);
  expected[2] = 0x07FF;
  EXPECT_EQ(pixels, expected);
}

}  // namespace
}  // namespace platform
