// The first frames of a run: the first picture is drawn before the camera is
// set, and the first frame's keys move nothing because no frame time has been
// measured yet.
#include <gtest/gtest.h>

#include "scene.h"
#include "shot.h"

namespace marionette::e2e {
namespace {

using FirstFrameTest = ShotTest;

// The identity view looks along the ground plane, so the ground covers no
// pixel of the first picture; from the second on the camera looks down on it.
TEST_F(FirstFrameTest, ShowsNoGroundUntilTheCameraIsSet) {
  const FolderCopy grey_ground;
  grey_ground.Paint("texture.jpg", {128, 128, 128, 255});
  EXPECT_EQ(
      Differences(ShotPicture({.frames = 1}), ShotPicture({.dir = grey_ground.Path()})).Count(), 0);
  const int band = kGroundBand.right * (kGroundBand.bottom - kGroundBand.top);
  EXPECT_GT(CountDifferences(ShotPicture({.frames = 2}),
                             ShotPicture({.dir = grey_ground.Path(), .frames = 2}), kGroundBand),
            band * 95 / 100);
}

TEST_F(FirstFrameTest, TheToolsOwnFolderIsTheDefault) {
  if (ProgramFiles() != MARIONETTE_PROGRAM_DIR) GTEST_SKIP() << "runs on other files";
  EXPECT_EQ(Differences(ShotPicture({.dir = "", .frames = 2}), ShotPicture({.frames = 2})).Count(),
            0);
}

// The animation advances by the measured frame time: a clock that stands
// still freezes the picture, one that runs does not.
TEST_F(FirstFrameTest, TheFrameTimeDrivesTheAnimation) {
  EXPECT_EQ(Differences(ShotPicture({.frames = 2, .frame_ms = 0}),
                        ShotPicture({.frames = 6, .frame_ms = 0}))
                .Count(),
            0);
  EXPECT_GT(Differences(ShotPicture({.frames = 2}), ShotPicture({.frames = 6})).Count(), 0);
}

struct EarlyKeyCase {
  const char* keys;
  bool changes_picture;  // compared with no keys at all
};

void PrintTo(const EarlyKeyCase& test, std::ostream* out) { *out << '"' << test.keys << '"'; }

class FirstFrameKeysTest : public ShotTestWithParam<EarlyKeyCase> {};

// The keys of frame 1 are applied with the frame time still empty: the arrows
// do nothing then. Space does not depend on the frame time.
TEST_P(FirstFrameKeysTest, MoveOnlyOnceAFrameTimeIsMeasured) {
  const Picture picture = ShotPicture({.frames = 4, .keys = GetParam().keys});
  const int changed = Differences(picture, ShotPicture({.frames = 4})).Count();
  if (GetParam().changes_picture) {
    EXPECT_GT(changed, 0);
  } else {
    EXPECT_EQ(changed, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FirstFrameKeysTest,
    ::testing::Values(EarlyKeyCase{"1:up", false}, EarlyKeyCase{"1:down", false},
                      EarlyKeyCase{"1:left", false}, EarlyKeyCase{"1:right", false},
                      EarlyKeyCase{"1:up,1:left", false}, EarlyKeyCase{"1:space", true},
                      EarlyKeyCase{"2:up", true}, EarlyKeyCase{"2:left", true},
                      EarlyKeyCase{"2:right", true}, EarlyKeyCase{"2:down", true}));

}  // namespace
}  // namespace marionette::e2e
