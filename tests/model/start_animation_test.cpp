// The animation start: pose list sizing, key counts and the errors it lets
// pass and those it does not.
#include "model/start_animation.h"

#include <gtest/gtest.h>

#include "model/playback_state.h"
#include "model_fixtures.h"

namespace marionette {
namespace {

using fixtures::AddAnimation;
using fixtures::MakeBone;
using fixtures::MakeTrack;

class StartAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Models and PlayStates are shared by all tests, so both slots start afresh here.
    Models[1] = ModelRecord{};
    PlayStates[1] = PlaybackState{};
    PlayStates[1].Model = 1;
  }
  // `bones` root bones, tracks for the first `tracks` of them.
  void Chain(std::int16_t bones, std::int16_t tracks, const Track& track) {
    ModelRecord& model = Models[1];
    model.Bones.Redim(1, bones);
    for (auto& bone : model.Bones) bone = MakeBone(0, {});
    model.BoneCount = bones;
    // AddAnimation takes a fixed list of tracks, so it is given none and the list is sized below
    // to the number asked for.
    AddAnimation(model, 2, 30, {});
    model.Anims[2].Tracks.Redim(1, tracks);
    for (auto& t : model.Anims[2].Tracks) t = track;
  }
  // Usable only once StartAnimation has sized the list; before that it is empty.
  PoseEntry& Pose(std::int16_t bone) { return PlayStates[1].Pose[bone]; }
};

TEST_F(StartAnimationTest, SizesThePoseForEveryBoneAndPlaysLooping) {
  Chain(12, 12, Track{});
  StartAnimation(1, 1, 2, 0);
  const PlaybackState& state = PlayStates[1];
  EXPECT_EQ(state.Pose.LowerBound(), 0);
  // Twelve bones need thirteen entries, 0 to 12. Entry 0 belongs to no bone and stays zero; it is
  // the parent number of the root bones.
  EXPECT_EQ(state.Pose.UpperBound(), 12);
  EXPECT_EQ(state.BoneFlags.UpperBound(), 12);
  EXPECT_EQ(state.Time, 0.0f);
  EXPECT_EQ(state.Anim, 2);
  EXPECT_TRUE(state.Playing);
  EXPECT_EQ(state.Looping, 1);
  EXPECT_EQ(Pose(0).Pos.x, 0);
  EXPECT_EQ(Pose(0).RotKey, 0);
}

struct CountCase {
  const char* name;
  std::int64_t lower_bound;
  std::size_t count;
  std::int16_t rot_key_count;
  std::int16_t rot_key;  // after the first evaluation
};

class KeyCounts : public StartAnimationTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(KeyCounts, AreTheUpperBoundOfTheFrameList) {
  // Both frame lists get the same bounds, so one expected count serves for the rotation keys and
  // for KeyCountA.
  const CountCase& c = GetParam();
  Track track;
  track.RotFrames.Redim(c.lower_bound, c.count);
  track.RotKeys.Redim(c.lower_bound, c.count);
  for (auto& frame : track.RotFrames) frame = 1;
  track.FramesA = track.RotFrames;
  Chain(1, 1, track);
  StartAnimation(1, 1, 2, 0);
  EXPECT_EQ(Pose(1).RotKeyCount, c.rot_key_count);
  EXPECT_EQ(Pose(1).KeyCountA, c.rot_key_count);
  EXPECT_EQ(Pose(1).KeyA, c.rot_key_count != 0 ? 1 : 0);
  EXPECT_EQ(Pose(1).RotKey, c.rot_key);
}

// The count is the upper bound, not the number of elements: a single element numbered 0 counts as
// no key. An upper bound of 40000 does not fit a signed 16-bit number, whose limit is 32767, and
// is expected to give 0 without an error.
INSTANTIATE_TEST_SUITE_P(
    Lists, KeyCounts,
    ::testing::Values(CountCase{"five_from_one", 1, 5, 5, 2}, CountCase{"empty", 0, 0, 0, 0},
                      CountCase{"one_from_zero", 0, 1, 0, 0},
                      CountCase{"bound_beyond_16_bits", 40000, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartAnimationTest, BonesWithoutTracksGetNoKeysAndNoError) {
  // Bones 11 and 12 lie past the ten tracks. Their failed lookup has to end in a count of 0, not
  // in an exception.
  Chain(12, 10, MakeTrack({{1, {0, 0, 0}}, {3, {1, 0, 0}}}));
  StartAnimation(1, 1, 2, 0);
  EXPECT_EQ(Pose(10).RotKeyCount, 2);
  EXPECT_EQ(Pose(11).RotKeyCount, 0);
  EXPECT_EQ(Pose(12).RotKeyCount, 0);
}

TEST_F(StartAnimationTest, MissingAnimationFailsOnlyInTheEvaluation) {
  Chain(2, 2, Track{});
  // The list of animations ends at 3. The key counts pass over the missing animation, so Anim is
  // already 5 when the evaluation throws.
  EXPECT_THROW(StartAnimation(1, 1, 5, 0), core::IndexOutOfRange);
  EXPECT_EQ(PlayStates[1].Anim, 5);
  EXPECT_EQ(Pose(1).RotKeyCount, 0);
}

TEST_F(StartAnimationTest, EmptyModelFailsInTheEvaluation) {
  EXPECT_THROW(StartAnimation(1, 1, 2, 0), core::IndexOutOfRange);
  // The pose is sized before the failure: with no bones it ends at entry 0.
  EXPECT_EQ(PlayStates[1].Pose.UpperBound(), 0);
}

TEST_F(StartAnimationTest, NegativeBoneCountCannotSizeThePose) {
  Chain(1, 1, Track{});
  // A list from 0 to -2 would need -1 elements.
  Models[1].BoneCount = -2;
  EXPECT_THROW(StartAnimation(1, 1, 2, 0), core::IndexOutOfRange);
}

TEST_F(StartAnimationTest, BadSlotChangesNothingAndBadModelFailsAfterTheTime) {
  Chain(1, 1, Track{});
  // Play state 2 does not exist, and the lookup fails before anything is written, so slot 1 keeps
  // its fresh values.
  EXPECT_THROW(StartAnimation(1, 2, 2, 0), core::IndexOutOfRange);
  EXPECT_EQ(PlayStates[1].Anim, 0);
  EXPECT_FALSE(PlayStates[1].Playing);
  EXPECT_TRUE(PlayStates[1].Pose.Empty());
  // Here the play state exists but names a model outside the table. Time and Anim are written
  // before the model is looked up, so they keep the new values after the throw.
  PlayStates[1].Model = 3;
  EXPECT_THROW(StartAnimation(1, 1, 2, 7), core::IndexOutOfRange);
  EXPECT_EQ(PlayStates[1].Time, 7.0f);
  EXPECT_EQ(PlayStates[1].Anim, 2);
}

TEST_F(StartAnimationTest, StartingTwiceIsStartingOnce) {
  Models[1] = fixtures::KeyedChain();
  StartAnimation(1, 1, 2, 0);
  PlayStates[1].Time = 0;
  // A copy, not a reference, because the second start writes over the same entry.
  const PoseEntry once = Pose(1);
  StartAnimation(1, 1, 2, 0);
  EXPECT_EQ(Pose(1).RotKey, once.RotKey);
  EXPECT_EQ(Pose(1).NextRotFrame, once.NextRotFrame);
  EXPECT_EQ(Pose(1).Rot.x, once.Rot.x);
}

}  // namespace
}  // namespace marionette
