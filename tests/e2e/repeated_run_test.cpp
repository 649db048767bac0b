// Runs of the whole program one after another in one process: each starts
// afresh, so a run draws and poses exactly as it would as the process's first,
// whatever the run before it did.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "model/playback_state.h"
#include "platform/window/offscreen_window.h"
#include "render/render_settings.h"
#include "shell/game.h"
#include "shell/main_program.h"
#include "shell/scene.h"
#include "shell/shutdown.h"
#include "shot.h"
#include "shot_command.h"

namespace marionette::e2e {
namespace {

// Past the first second of the virtual clock, so the frame-rate figure shows.
constexpr int kFrame = 70;

// What one run leaves: the picture of its last frame, and the character's
// pose, place and render mode at that point.
struct RunResult {
  int status = -1;
  std::vector<std::uint16_t> pixels;
  std::vector<PoseEntry> pose;
  float time = 0, pos_x = 0, pos_z = 0, heading = 0;
  int render_mode = -1;
};

RunResult RunUntilFrame(const std::string& keys) {
  RunResult result;
  auto window = std::make_unique<platform::OffscreenWindow>(
      platform::ParseKeyScript(keys), 16, kFrame, [&](const platform::Picture& picture) {
        result.pixels = picture.pixels;
        ShutDown();
      });
  result.status = RunProgram(std::move(window), ProgramFiles());
  const PlaybackState& state = PlayStates[kCharacterSlot];
  for (std::int64_t bone = state.Pose.LowerBound(); bone <= state.Pose.UpperBound(); ++bone) {
    result.pose.push_back(state.Pose[bone]);
  }
  result.time = state.Time;
  result.pos_x = PosX;
  result.pos_z = PosZ;
  result.heading = Heading;
  result.render_mode = RenderMode;
  return result;
}

bool SameBits(const D3DVECTOR& a, const D3DVECTOR& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSameRun(const RunResult& first, const RunResult& again, const std::string& keys) {
  SCOPED_TRACE("keys \"" + keys + "\"");
  ASSERT_EQ(first.status, 0);
  ASSERT_EQ(again.status, 0);
  ASSERT_FALSE(first.pixels.empty());
  EXPECT_TRUE(first.pixels == again.pixels) << "the pictures differ";
  ASSERT_EQ(first.pose.size(), again.pose.size());
  for (std::size_t i = 0; i < first.pose.size(); ++i) {
    const PoseEntry& a = first.pose[i];
    const PoseEntry& b = again.pose[i];
    EXPECT_TRUE(SameBits(a.Pos, b.Pos) && SameBits(a.Rot, b.Rot)) << "pose entry " << i;
    EXPECT_EQ(a.RotKey, b.RotKey) << "pose entry " << i;
    EXPECT_EQ(a.NextRotFrame, b.NextRotFrame) << "pose entry " << i;
  }
  EXPECT_EQ(first.time, again.time);
  EXPECT_EQ(first.pos_x, again.pos_x);
  EXPECT_EQ(first.pos_z, again.pos_z);
  EXPECT_EQ(first.heading, again.heading);
  EXPECT_EQ(first.render_mode, again.render_mode);
}

using RepeatedRunTest = ShotTest;

// Each script leaves something the next would inherit if a run did not start
// afresh: a render mode, a place and heading, held keys, the clock and timer.
TEST_F(RepeatedRunTest, EveryRunDrawsAndPosesAsTheFirst) {
  const std::vector<std::string> scripts{
      "", "2:space,3-40:up,10-25:left", "2:space,4:space,5-30:right,20-60:down", "30-80:up"};
  std::vector<RunResult> first;
  for (const std::string& keys : scripts) first.push_back(RunUntilFrame(keys));
  EXPECT_NE(first[0].pixels, first[1].pixels) << "the keys should change the picture";
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    ExpectSameRun(first[i], RunUntilFrame(scripts[i]), scripts[i]);
  }
}

std::vector<char> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The shot command as the tool runs it, twice in one process, with a run of
// other keys between.
TEST_F(RepeatedRunTest, TheShotCommandWritesTheSamePictureEachTime) {
  const FolderCopy files;  // a folder of this test's own for the pictures too
  const auto shot = [&](const std::string& keys, const std::string& name) {
    const std::string out = files.File(name);
    EXPECT_EQ(tool::RunShot({files.Path(), kFrame, 16, keys, out}), 0);
    return Bytes(out);
  };
  const std::vector<char> first = shot("2-30:up", "first.png");
  shot("2:space,5-40:left", "between.png");
  const std::vector<char> again = shot("2-30:up", "again.png");
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first == again) << "the two pictures differ";
}

}  // namespace
}  // namespace marionette::e2e
