// The viewer on the offscreen window: files that fail, missing pictures,
// resizing, the keys and the timeline, through its handlers.
#include "view/viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "check_command.h"
#include "graphics/display_objects.h"
#include "platform/dx7/surface.h"
#include "platform/window/offscreen_window.h"
#include "platform/window/virtual_keys.h"
#include "render/render_settings.h"
#include "shell/scene.h"
#include "shell/start_run.h"
#include "view/overlay.h"
#include "view/view_command.h"

namespace marionette::tool {
namespace {

namespace fs = std::filesystem;

const std::string kBin = MARIONETTE_BIN_DIR;

class ViewerOffscreen : public testing::Test {
 protected:
  ViewerOffscreen()
      : folder_(fs::temp_directory_path() / ("viewer_test_" + std::to_string(::getpid()))),
        window_(platform::KeyScript{}, 16, 1'000'000, {}) {
    ResetProgramState();
    fs::create_directories(folder_);
  }
  ~ViewerOffscreen() override {
    ReleaseDisplayObjects();
    fs::remove_all(folder_);
  }

  std::unique_ptr<Viewer> Open(const std::string& file, const std::string& dir = kBin) {
    auto viewer = std::make_unique<Viewer>(window_, ViewerOptions{file, dir, kPlayedAnimation, {320, 200}});
    viewer->DrawFrame();
    return viewer;
  }

  std::string Write(const std::string& name, const std::string& bytes) const {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  fs::path folder_;
  platform::OffscreenWindow window_;
};

// What a file holds never ends the viewer: it says what check says and
// goes on showing the character it had.
TEST_F(ViewerOffscreen, AFileThatFailsShowsChecksWordsAndKeepsTheCharacter) {
  const std::vector<std::string> bad_files{Write("cut.ani", "MRNT"), (folder_ / "missing.ani").string(),
                                           folder_.string()};
  std::vector<std::vector<std::string>> expected;
  for (const std::string& bad : bad_files) {
    expected.push_back({"cannot show " + bad + ":"});
    for (const std::string& problem : FileProblems(bad)) expected.back().push_back(problem);
  }
  const auto viewer = Open(kBin + "/" + kCharacterFile);
  ASSERT_TRUE(viewer->Messages().empty());
  const std::int16_t bones = viewer->CurrentPlayback().Shown().model.BoneCount;
  viewer->KeyPress('p');
  for (int i = 0; i < 5; ++i) viewer->KeyPress('.');
  const std::int64_t step = viewer->CurrentPlayback().Step();
  for (std::size_t i = 0; i < bad_files.size(); ++i) {
    viewer->Open(bad_files[i]);
    EXPECT_EQ(viewer->Messages(), expected[i]);
    EXPECT_EQ(viewer->CurrentPlayback().Shown().model.BoneCount, bones);
    EXPECT_EQ(viewer->CurrentPlayback().Step(), step);
    EXPECT_NO_THROW(viewer->DrawFrame());
    viewer->KeyPress('.');
    viewer->KeyPress(',');
    EXPECT_EQ(viewer->Messages(), expected[i]) << "the character plays on";
  }
}

TEST_F(ViewerOffscreen, AMissingPictureLeavesItsPartsUntexturedAndSaysSo) {
  fs::copy_file(kBin + "/" + kCharacterFile, folder_ / kCharacterFile);
  for (const char* picture : {kHeadPicture, kFootPicture, kGroundPicture}) {
    fs::copy_file(kBin + "/" + picture, folder_ / picture);
  }
  const auto viewer = Open((folder_ / kCharacterFile).string(), "");
  ASSERT_EQ(viewer->Messages().size(), 1u);
  EXPECT_NE(viewer->Messages()[0].find(kSkinPicture), std::string::npos) << viewer->Messages()[0];
  EXPECT_NE(viewer->Messages()[0].find("untextured"), std::string::npos);
  EXPECT_TRUE(BodyTextures[1] && !BodyTextures[2] && BodyTextures[3]);
}

TEST_F(ViewerOffscreen, ResizingMakesThePictureAndDepthBufferAtTheNewSize) {
  const auto viewer = Open(kBin + "/" + kCharacterFile);
  EXPECT_EQ(BackBuffer->Width(), 320);
  viewer->Resize(517, 333);
  viewer->DrawFrame();
  EXPECT_EQ(BackBuffer->Width(), 517);
  EXPECT_EQ(BackBuffer->Height(), 333);
  EXPECT_EQ(BackBuffer->DepthBuffer()->Width(), 517);
  EXPECT_EQ(Primary->Height(), 333);
  viewer->Resize(0, 100000);  // clamped to what a surface can be
  viewer->DrawFrame();
  EXPECT_EQ(BackBuffer->Width(), 1);
  EXPECT_EQ(BackBuffer->Height(), 4096);
}

TEST_F(ViewerOffscreen, KeysPickModesAnimationsAndPlayback) {
  const auto viewer = Open(kBin + "/" + kCharacterFile);
  const Character& shown = viewer->CurrentPlayback().Shown();
  viewer->KeyDown(VK_SPACE, 0);
  EXPECT_EQ(shown.render_mode, 1);
  EXPECT_EQ(RenderMode, 0) << "the demo's render mode is not the viewer's";
  viewer->KeyDown(VK_SPACE, 0);
  viewer->Open(kBin + "/" + kCharacterFile);
  EXPECT_EQ(shown.render_mode, 2) << "the mode stays from file to file";
  viewer->KeyDown(VK_SPACE, 0);
  EXPECT_EQ(shown.render_mode, 0);
  viewer->KeyDown(VK_TAB, 0);
  EXPECT_EQ(viewer->CurrentPlayback().Anim(), 3);
  viewer->KeyDown(VK_TAB, 0);  // past the last: the first
  EXPECT_EQ(viewer->CurrentPlayback().Anim(), shown.model.Anims.LowerBound());
  viewer->KeyDown(VK_TAB, vbShiftMask);
  EXPECT_EQ(viewer->CurrentPlayback().Anim(), 3);
  viewer->KeyPress('P');
  EXPECT_TRUE(viewer->Paused());
  viewer->KeyPress('.');
  viewer->KeyPress('.');
  EXPECT_EQ(viewer->CurrentPlayback().Step(), 5);
  viewer->KeyPress(',');
  EXPECT_EQ(viewer->CurrentPlayback().Step(), 3);
  viewer->KeyDown(VK_HOME, 0);
  EXPECT_EQ(viewer->CurrentPlayback().Step(), 0);
  viewer->KeyPress('r');
  const double distance = viewer->Camera().distance;
  viewer->KeyDown(VK_PRIOR, 0);
  EXPECT_LT(viewer->Camera().distance, distance);
  viewer->KeyPress('r');
  EXPECT_DOUBLE_EQ(viewer->Camera().distance, distance);
}

// A click on the timeline goes to that time; a drag along it follows; a drag
// elsewhere orbits instead.
TEST_F(ViewerOffscreen, TheTimelineScrubsAndTheRestOfTheWindowOrbits) {
  const auto viewer = Open(kBin + "/" + kCharacterFile);
  viewer->KeyPress('p');
  const RECT area = TimelineArea(320, 200);
  const std::int16_t last = viewer->CurrentPlayback().Shown().model.Anims[kPlayedAnimation].LastFrame;
  const int middle = (area.left + area.right) / 2, y = (area.top + area.bottom) / 2;
  viewer->MouseButton(platform::MouseButton::Left, true, middle, y);
  EXPECT_EQ(viewer->CurrentPlayback().Step(), Playback::StepAtFrame(FrameAtColumn(area, middle, last)));
  viewer->MouseMove(area.left, y - 40);  // still scrubbing: only the column counts
  EXPECT_EQ(viewer->CurrentPlayback().Step(), Playback::StepAtFrame(1));
  const double yaw = viewer->Camera().yaw;
  viewer->MouseButton(platform::MouseButton::Left, false, area.left, y - 40);
  viewer->MouseButton(platform::MouseButton::Left, true, 100, 50);
  viewer->MouseMove(130, 50);
  EXPECT_NEAR(viewer->Camera().yaw, yaw + 0.3, 1e-9);
  EXPECT_EQ(viewer->CurrentPlayback().Step(), Playback::StepAtFrame(1));
}

TEST(ViewCommand, ReadsWindowSizesAndRefusesTheRest) {
  const auto size = ParseWindowSize("1920x1080");
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 1920);
  EXPECT_EQ(size->height, 1080);
  EXPECT_TRUE(ParseWindowSize("1x4096"));
  for (const char* bad : {"", "x", "640", "640x", "x480", "0x480", "640x4097", "-1x5", "640x480x16",
                          " 640x480", "640X480", "99999999999x1"}) {
    EXPECT_FALSE(ParseWindowSize(bad)) << bad;
  }
}

}  // namespace
}  // namespace marionette::tool
