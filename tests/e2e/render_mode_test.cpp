// Space cycles the render mode: solid body parts (0), wireframe body parts with
// the skeleton's yellow lines (1), the lines alone (2). The ground is drawn
// solid and textured in every mode.
#include <gtest/gtest.h>

#include <array>

#include "scene.h"
#include "shot.h"

namespace marionette::e2e {
namespace {

// Every picture is taken at this frame, so all of them show the same moment
// of the walk: only the render mode differs.
constexpr int kFrame = 5;

// Scripts that reach each mode by frame 3, with one press per frame.
constexpr std::array<const char*, 3> kModeScripts{"", "1:space", "1:space,2:space"};

class RenderModeTest : public ShotTest {
 protected:
  static Picture InMode(int mode, const std::string& dir = ProgramFiles()) {
    return ShotPicture({.dir = dir, .frames = kFrame, .keys = kModeScripts[mode]});
  }
};

// The skeleton's lines: yellow pixels of the lines-only picture that the solid
// picture does not have.
Mask SkeletonLines(const Picture& solid, const Picture& lines_only) {
  Mask lines;
  const Mask yellow = LinePixels(lines_only);
  for (int y = 0; y < lines.height; ++y) {
    for (int x = 0; x < lines.width; ++x) {
      if (yellow.At(x, y) && solid.At(x, y) != lines_only.At(x, y)) lines.Set(x, y);
    }
  }
  return lines;
}

int CountInside(const Mask& mask, const Mask& within) {
  int count = 0;
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) count += mask.At(x, y) && within.At(x, y) ? 1 : 0;
  }
  return count;
}

TEST_F(RenderModeTest, YellowLinesShowInTheSkeletonModesOnly) {
  const Picture solid = InMode(0), wireframe = InMode(1), lines_only = InMode(2);
  const Mask lines = SkeletonLines(solid, lines_only);
  // Eleven bones with a parent: a stick figure of many pixels.
  EXPECT_GE(lines.Count(), 40);
  EXPECT_EQ(CountInside(LinePixels(solid), lines), 0);
  // In the wireframe mode the body's edges hide most of the lines inside it.
  EXPECT_GE(CountInside(LinePixels(wireframe), lines), 1);
  EXPECT_GT(Differences(solid, wireframe).Count(), 0);
}

// With the body parts drawn, their pictures show; with the lines alone they do
// not: the lines take the ground's texture, set last.
TEST_F(RenderModeTest, BodyPartsVanishInTheLinesOnlyMode) {
  const FolderCopy magenta_body;
  magenta_body.PaintBody({255, 0, 255, 255});
  for (int mode : {0, 1}) {
    EXPECT_GT(Differences(InMode(mode), InMode(mode, magenta_body.Path())).Count(), 100)
        << "mode " << mode;
  }
  EXPECT_EQ(Differences(InMode(2), InMode(2, magenta_body.Path())).Count(), 0);
}

TEST_F(RenderModeTest, TheGroundStaysSolidAndTextured) {
  const FolderCopy grey_ground;
  grey_ground.Paint("texture.jpg", {128, 128, 128, 255});
  const int band = kGroundBand.right * (kGroundBand.bottom - kGroundBand.top);
  const Picture solid = InMode(0);
  for (int mode : {1, 2}) {
    EXPECT_EQ(CountDifferences(InMode(mode), solid, kGroundBand), 0) << "mode " << mode;
  }
  for (int mode : {0, 1, 2}) {
    EXPECT_GT(CountDifferences(InMode(mode), InMode(mode, grey_ground.Path()), kGroundBand),
              band * 95 / 100)
        << "mode " << mode;
  }
}

struct SpaceCase {
  const char* keys;
  int mode;  // in picture kFrame
};

void PrintTo(const SpaceCase& test, std::ostream* out) {
  *out << '"' << test.keys << "\" gives mode " << test.mode;
}

class SpaceTest : public ShotTestWithParam<SpaceCase> {};

// Each key-down of Space that a frame applies advances the mode once; a key
// held down without repeats advances it only once.
TEST_P(SpaceTest, AdvancesTheModeOncePerKeyDown) {
  const SpaceCase& test = GetParam();
  EXPECT_EQ(Differences(ShotPicture({.frames = kFrame, .keys = test.keys}),
                        ShotPicture({.frames = kFrame, .keys = kModeScripts[test.mode]}))
                .Count(),
            0);
}

INSTANTIATE_TEST_SUITE_P(Presses, SpaceTest,
                         ::testing::Values(SpaceCase{"1:space,2:space,3:space", 0},
                                           SpaceCase{"3:space", 1}, SpaceCase{"1:space,3:space", 2},
                                           SpaceCase{"1-4:space", 1},
                                           // a second key-down while held, as auto-repeat gives
                                           SpaceCase{"1-4:space,2:space", 2},
                                           SpaceCase{"1:space,2:space,3:space,4:space", 1}));

}  // namespace
}  // namespace marionette::e2e
