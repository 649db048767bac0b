// The viewer's frames on one thread and on four, every pixel, at sizes from
// small to larger than the screen's usual: the device's bands (the last one
// cut short where the height is no multiple of the band's) and the
// presentation come out as one thread draws them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "drawing_threads.h"
#include "graphics/display_objects.h"
#include "platform/dx7/surface.h"
#include "platform/window/offscreen_window.h"
#include "platform/window/virtual_keys.h"
#include "shell/scene.h"
#include "shell/start_run.h"
#include "view/viewer.h"

namespace marionette::tool {
namespace {

using Picture = std::vector<std::uint16_t>;

// Solid, wireframe with the bones' labels and skeleton, each a step or two
// of the animation on, as presented.
std::vector<Picture> ViewerFrames(DisplaySize size, int threads) {
  const testing::DrawingThreads drawing(threads);
  ResetProgramState();
  platform::OffscreenWindow window(platform::KeyScript{}, 16, 1'000'000, {});
  std::vector<Picture> frames;
  {
    Viewer viewer(window, {std::string(MARIONETTE_BIN_DIR) + "/" + kCharacterFile, MARIONETTE_BIN_DIR,
                           kPlayedAnimation, size});
    viewer.KeyPress('p');
    viewer.KeyPress('l');
    for (int mode = 0; mode < 3; ++mode) {
      for (int step = 0; step < 2; ++step) {
        viewer.KeyPress('.');
        viewer.DrawFrame();
        const platform::PixelView shown = Primary->Pixels();
        frames.emplace_back(shown.pixels, shown.pixels + std::ptrdiff_t{shown.pitch} * shown.height);
      }
      viewer.KeyDown(VK_SPACE, 0);
    }
  }
  ReleaseDisplayObjects();
  return frames;
}

class ViewerOnThreads : public ::testing::TestWithParam<DisplaySize> {};

TEST_P(ViewerOnThreads, DrawsEveryPixelAsOneThreadDoes) {
  const std::vector<Picture> one = ViewerFrames(GetParam(), 1);
  const std::vector<Picture> four = ViewerFrames(GetParam(), 4);
  ASSERT_EQ(one.size(), four.size());
  for (std::size_t i = 0; i < one.size(); ++i) {
    EXPECT_NE(std::adjacent_find(one[i].begin(), one[i].end(), std::not_equal_to<>()), one[i].end())
        << "frame " << i << " is one colour";
    EXPECT_TRUE(one[i] == four[i]) << "frame " << i << " differs";
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ViewerOnThreads,
                         ::testing::Values(DisplaySize{320, 200}, DisplaySize{1280, 720},
                                           DisplaySize{1921, 1081}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace marionette::tool
