// The device draws the same pictures on one thread and on several, every
// pixel: the ten scripted frames bench/same_pictures.sh compares between
// builds (all three render modes, walking, turning, the FPS text, walking
// far off), each drawn by bands on four threads and on one.
#include <gtest/gtest.h>

#include "drawing_threads.h"
#include "shot.h"

namespace marionette::e2e {
namespace {

struct ScriptedFrame {
  const char* name;
  int frames;
  const char* keys;
};

constexpr ScriptedFrame kScriptedFrames[] = {
    {"first", 1, ""},
    {"wireframe", 60, "2:space"},
    {"skeleton", 60, "2:space,4:space"},
    {"walk", 120, "2-100:up"},
    {"turn_and_walk", 120, "2-60:left,30-100:up"},
    {"fps_text", 80, ""},
    {"far_off", 600, "1-590:up"},
    {"wireframe_walk", 100, "2:space,3-90:up"},
    {"skeleton_turn", 90, "2:space,4:space,5-80:right"},
    {"back_and_turn", 80, "2-70:down,20-50:right"},
};

Picture ShotOnThreads(const ScriptedFrame& frame, int threads) {
  const testing::DrawingThreads drawing(threads);
  ShotSettings settings;
  settings.frames = frame.frames;
  settings.keys = frame.keys;
  return ShotPicture(settings);
}

using SamePicturesOnThreads = ShotTestWithParam<ScriptedFrame>;

TEST_P(SamePicturesOnThreads, EveryPixel) {
  const Picture one = ShotOnThreads(GetParam(), 1);
  const Picture four = ShotOnThreads(GetParam(), 4);
  EXPECT_EQ(CountDifferences(one, four, one.Whole()), 0);
}

INSTANTIATE_TEST_SUITE_P(ScriptedFrames, SamePicturesOnThreads, ::testing::ValuesIn(kScriptedFrames),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace marionette::e2e
