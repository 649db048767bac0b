// The viewer's playback: any time reached by scrubbing, stepping or playing
// shows exactly the pose the demo's own 60 Hz steps give at that time.
#include "view/playback.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "anim/update_animation.h"
#include "core/checked.h"
#include "model/load_model.h"
#include "model/model_records.h"
#include "model/start_animation.h"
#include "shell/scene.h"
#include "shell/start_run.h"

namespace marionette::tool {
namespace {

// Every field the evaluation writes, floats by their bits.
std::vector<std::uint32_t> Bits(const PlaybackState& state) {
  std::vector<std::uint32_t> bits{std::bit_cast<std::uint32_t>(state.Time), std::uint32_t(state.Anim),
                                  std::uint32_t(state.Playing), std::uint32_t(state.Looping)};
  for (const PoseEntry& e : state.Pose) {
    for (const std::int16_t n : {e.KeyA, e.RotKey, e.KeyCountA, e.RotKeyCount, e.NextRotFrame}) {
      bits.push_back(std::uint32_t(n));
    }
    for (const float f : {e.Pos.x, e.Pos.y, e.Pos.z, e.Rot.x, e.Rot.y, e.Rot.z}) {
      bits.push_back(std::bit_cast<std::uint32_t>(f));
    }
  }
  return bits;
}

class ViewerPlayback : public testing::Test {
 protected:
  ViewerPlayback() {
    ResetProgramState();
    PlayStates[kCharacterSlot] = LoadModel(file_, kCharacterSlot);
    playback_.Show(LoadCharacter(file_));
  }

  // The demo's way: the start, then `steps` evaluations of one 60 Hz step.
  static std::vector<std::uint32_t> PlayedBits(std::int16_t anim, std::int64_t steps) {
    StartAnimation(kCharacterSlot, kCharacterSlot, anim, 0);
    for (std::int64_t i = 0; i < steps; ++i) {
      UpdateAnimation(kCharacterSlot, kCharacterSlot, core::ToFloat(1000.0 / 60 / kMillisecondsPerAnimationFrame));
    }
    return Bits(PlayStates[kCharacterSlot]);
  }

  const std::string file_ = std::string(MARIONETTE_BIN_DIR) + "/" + kCharacterFile;
  Playback playback_;  // its own character of the same file
};

// Scrubbing back from far ahead (past several wraps of the time) lands on
// exactly the played pose, from a checkpoint or from the start, and plays on
// from there as if never interrupted.
TEST_F(ViewerPlayback, ScrubbingBackGivesThePlayedPoseBitForBit) {
  for (const std::int16_t anim : {std::int16_t{1}, std::int16_t{2}, std::int16_t{3}}) {
    std::vector<std::vector<std::uint32_t>> played;
    for (const std::int64_t step : {0, 1, 63, 64, 65, 200, 777, 1500}) {
      played.push_back(PlayedBits(anim, step));
    }
    Playback& playback = playback_;
    playback.Start(anim);
    playback.GoTo(2000);
    std::size_t i = 0;
    for (const std::int64_t step : {0, 1, 63, 64, 65, 200, 777, 1500}) {
      playback.GoTo(1900);
      playback.GoTo(step);
      EXPECT_EQ(playback.Step(), step);
      EXPECT_EQ(Bits(playback.Shown().state), played[i++]) << "animation " << anim << " step " << step;
    }
    playback.GoTo(64);
    playback.GoTo(777);
    EXPECT_EQ(Bits(playback.Shown().state), played[6]) << "played on after a scrub";
  }
}

TEST_F(ViewerPlayback, KeepsOneCheckpointPerIntervalReached) {
  Playback& playback = playback_;
  playback.Start(kPlayedAnimation);
  playback.GoTo(10 * kCheckpointSteps - 1);
  EXPECT_EQ(playback.Checkpoints(), 10u);
  playback.GoTo(3);
  playback.GoTo(10 * kCheckpointSteps);
  EXPECT_EQ(playback.Checkpoints(), 11u);
}

// A whole frame is 2.4 steps: each step lands on the first step at or after
// the next (or previous) whole frame.
TEST_F(ViewerPlayback, FrameStepsLandOnWholeFrames) {
  Playback& playback = playback_;
  playback.Start(kPlayedAnimation);
  std::vector<std::int64_t> forward;
  for (int i = 0; i < 6; ++i) {
    playback.StepFrame(1);
    forward.push_back(playback.Step());
  }
  EXPECT_EQ(forward, (std::vector<std::int64_t>{3, 5, 8, 10, 12, 15}));
  for (int i = 4; i >= 0; --i) {
    playback.StepFrame(-1);
    EXPECT_EQ(playback.Step(), forward[std::size_t(i)]);
  }
  playback.StepFrame(-1);
  playback.StepFrame(-1);
  EXPECT_EQ(playback.Step(), 0);
  EXPECT_EQ(Playback::StepAtFrame(5), 12);
  EXPECT_EQ(Playback::StepAtFrame(5.01), 13);
  EXPECT_EQ(Playback::StepAtFrame(-3), 0);
}

// A second at 1x is 60 steps; at 1/8x the fraction left over waits for the next call.
TEST_F(ViewerPlayback, PlayingAddsRealTimeAtItsSpeed) {
  Playback& playback = playback_;
  playback.Start(kPlayedAnimation);
  playback.Play(1.0, 1);
  EXPECT_EQ(playback.Step(), 60);
  playback.Play(0.5, 0.125);
  playback.Play(0.5, 0.125);
  EXPECT_EQ(playback.Step(), 67);
  playback.Play(0.25, 8);
  EXPECT_EQ(playback.Step(), 187);  // the half step left waits on
}

}  // namespace
}  // namespace marionette::tool
