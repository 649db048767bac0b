// The keyframe evaluation: the key-step state machine, the segment ratios,
// the bone chain and the errors that stop a call.
#include "anim/update_animation.h"

#include <gtest/gtest.h>

#include "model/start_animation.h"
#include "model_fixtures.h"
#include "model/playback_state.h"

namespace marionette {
namespace {

using fixtures::AddAnimation;
using fixtures::MakeBone;
using fixtures::MakeTrack;

class UpdateAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Models[0] = Models[1] = ModelRecord{};
    PlayStates[0] = PlayStates[1] = PlaybackState{};
    PlayStates[1].Model = 1;
  }
  // One root bone with the given track in animation 2.
  void OneBone(Track track, std::int16_t last_frame) {
    ModelRecord& model = Models[1];
    model.Bones.Redim(1, 1);
    model.Bones[1] = MakeBone(0, {});
    model.BoneCount = 1;
    AddAnimation(model, 2, last_frame, {std::move(track)});
  }
  PoseEntry& Pose(std::int16_t bone) { return PlayStates[1].Pose[bone]; }
  PlaybackState& State() { return PlayStates[1]; }
};

TEST_F(UpdateAnimationTest, TwoBoneChainTurnsTheChildsOffset) {
  Models[1] = fixtures::TwoBoneChain();
  StartAnimation(1, 1, 2, 0);
  EXPECT_FLOAT_EQ(Pose(1).Rot.z, 90);
  EXPECT_FLOAT_EQ(Pose(1).Pos.y, 10);
  EXPECT_FLOAT_EQ(Pose(2).Rot.z, 90);
  // Turned from +y towards +x by 90 degrees taken with the factor 3.14.
  EXPECT_NEAR(Pose(2).Pos.x, 5, 1e-5);
  EXPECT_NEAR(Pose(2).Pos.y - 10, 0.00398, 1e-5);
  EXPECT_EQ(Pose(2).Pos.z, 0);
  EXPECT_EQ(Pose(0).Rot.z, 0);  // entry 0 is never evaluated
}

TEST_F(UpdateAnimationTest, RootBoneIsItsOffsetAndBasePlusKey) {
  Models[1] = fixtures::TwoBoneChain();
  Models[1].Bones[1].Offset = {3, 4, 5};
  Models[1].Anims[2].Tracks[1] = MakeTrack({{1, {1, 2, 3}}});
  StartAnimation(1, 1, 2, 0);
  EXPECT_FLOAT_EQ(Pose(1).Rot.x, 1);
  EXPECT_FLOAT_EQ(Pose(1).Rot.z, 93);
  EXPECT_FLOAT_EQ(Pose(1).Pos.x, 3);
  EXPECT_FLOAT_EQ(Pose(1).Pos.z, 5);
}

TEST_F(UpdateAnimationTest, ZeroOffsetSitsOnTheParentsJoint) {
  Models[1] = fixtures::TwoBoneChain();
  Models[1].Bones[2].Offset = {};
  StartAnimation(1, 1, 2, 0);
  EXPECT_EQ(Pose(2).Pos.x, Pose(1).Pos.x);
  EXPECT_EQ(Pose(2).Pos.y, Pose(1).Pos.y);
}

TEST_F(UpdateAnimationTest, ParentNumberedAboveItsChildIsReadAsItStood) {
  ModelRecord& model = Models[1];
  model.Bones.Redim(1, 2);
  model.Bones[1] = MakeBone(2, {0, 1, 0});
  model.Bones[2] = MakeBone(0, {0, 10, 0});
  model.BoneCount = 2;
  AddAnimation(model, 2, 30, {Track{}, Track{}});
  StartAnimation(1, 1, 2, 0);
  EXPECT_FLOAT_EQ(Pose(1).Pos.y, 1);  // bone 2 was still at the origin
  UpdateAnimation(1, 1, 0);
  EXPECT_FLOAT_EQ(Pose(1).Pos.y, 11);
}

// Joints turn by their parent's angles as they stand when the joint is
// posed, however the bones are numbered: bones 1 and 17 are parents of
// different angles, and 17's angles change between its children 3 (posed
// before it) and 18 (after it).
TEST_F(UpdateAnimationTest, JointsTurnByTheirParentsAnglesAsTheyStand) {
  const Track keyed = MakeTrack({{1, {0, 0, 0}}, {5, {30, -20, 10}}, {9, {-10, 45, 0}}});
  // The same two chains, numbered plainly: 1 -> 2 and 3 -> 4.
  ModelRecord plain;
  plain.Bones.Redim(1, 4);
  plain.Bones[1] = MakeBone(0, {1, 2, 3}, {40, 50, 60});
  plain.Bones[2] = MakeBone(1, {4, 0, 0});
  plain.Bones[3] = MakeBone(0, {0, 10, 0}, {10, 20, 30});
  plain.Bones[4] = MakeBone(3, {0, 5, 0});
  plain.BoneCount = 4;
  AddAnimation(plain, 2, 12, {Track{}, Track{}, keyed, Track{}});
  ModelRecord crossed;
  crossed.Bones.Redim(1, 18);
  for (std::int16_t bone = 4; bone <= 16; ++bone) crossed.Bones[bone] = MakeBone(0, {});
  crossed.Bones[1] = plain.Bones[1];
  crossed.Bones[2] = MakeBone(1, {4, 0, 0});
  crossed.Bones[3] = MakeBone(17, {0, 5, 0});
  crossed.Bones[17] = plain.Bones[3];
  crossed.Bones[18] = MakeBone(17, {0, 5, 0});
  crossed.BoneCount = 18;
  AddAnimation(crossed, 2, 12, {});
  crossed.Anims[2].Tracks.Redim(1, 18);
  crossed.Anims[2].Tracks[17] = keyed;
  Models[1] = plain;
  Models[0] = crossed;
  StartAnimation(1, 1, 2, 0);
  StartAnimation(0, 0, 2, 0);
  const auto same = [](const D3DVECTOR& a, const D3DVECTOR& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
  };
  for (int step = 0; step < 8; ++step) {
    const D3DVECTOR before = Pose(4).Pos;
    UpdateAnimation(1, 1, 1.5f);
    UpdateAnimation(0, 0, 1.5f);
    const core::IndexedList<PoseEntry>& pose = PlayStates[0].Pose;
    EXPECT_TRUE(same(pose[2].Pos, Pose(2).Pos)) << "step " << step;
    EXPECT_TRUE(same(pose[18].Pos, Pose(4).Pos)) << "step " << step;
    EXPECT_TRUE(same(pose[3].Pos, before)) << "step " << step;  // 17 as it stood
  }
}

struct KeyStepCase {
  const char* name;
  std::vector<std::int16_t> frames;
  std::int16_t last_frame;
  std::int16_t start;
  std::vector<float> steps;
  // (RotKey, NextRotFrame) after the start, then after each step.
  std::vector<std::pair<int, int>> expected;
};

class KeySteps : public UpdateAnimationTest, public ::testing::WithParamInterface<KeyStepCase> {};

TEST_P(KeySteps, FollowTheStateMachine) {
  const KeyStepCase& c = GetParam();
  Track track;
  track.RotFrames.Redim(1, c.frames.size());
  track.RotKeys.Redim(1, c.frames.size());
  for (std::size_t i = 0; i < c.frames.size(); ++i) track.RotFrames[1 + i] = c.frames[i];
  OneBone(track, c.last_frame);
  StartAnimation(1, 1, 2, c.start);
  std::vector<std::pair<int, int>> seen{{Pose(1).RotKey, Pose(1).NextRotFrame}};
  for (float step : c.steps) {
    UpdateAnimation(1, 1, step);
    seen.emplace_back(Pose(1).RotKey, Pose(1).NextRotFrame);
  }
  EXPECT_EQ(seen, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, KeySteps,
    ::testing::Values(
        // The first call steps straight to key 2; the wrap waits for time 1.
        KeyStepCase{"three_keys", {1, 5, 9}, 12, 0, {4, 5, 2, 1.5f},
                    {{2, 9}, {2, 9}, {3, 1}, {3, 1}, {1, 5}}},
        KeyStepCase{"two_keys", {1, 10}, 20, 0, {5, 16}, {{2, 1}, {2, 1}, {1, 10}}},
        KeyStepCase{"one_key", {1}, 10, 0, {1, 1, 9.5f}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        // A step over several keys moves on by one key only.
        KeyStepCase{"large_step", {1, 3, 5, 7}, 10, 0, {6, 0, 2}, {{2, 5}, {3, 7}, {3, 7}, {4, 1}}},
        // A key at frame 1 in the middle is read as the wrap marker.
        KeyStepCase{"frame_one_inside", {1, 4, 1, 8}, 10, 0, {4, 1}, {{2, 1}, {2, 1}, {2, 1}}},
        // Started before frame 0 the bone waits at key 1 until the time reaches 0.
        KeyStepCase{"negative_start", {1, 4}, 10, -2, {1, 1}, {{1, 0}, {1, 0}, {2, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct WrapCase {
  std::int16_t start;
  float ratio;  // of the wrap segment from the last key (x = 10) to key 1 (x = 0)
};

class WrapSegment : public UpdateAnimationTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapSegment, RatioIsNotClamped) {
  OneBone(MakeTrack({{1, {0, 0, 0}}, {20, {10, 0, 0}}}), 30);
  StartAnimation(1, 1, 2, GetParam().start);
  EXPECT_EQ(Pose(1).NextRotFrame, 1);
  EXPECT_FLOAT_EQ(Pose(1).Rot.x, 10 - 10 * GetParam().ratio);
}

INSTANTIATE_TEST_SUITE_P(LastFrame30LastKey20, WrapSegment,
                         ::testing::Values(WrapCase{25, 1}, WrapCase{28, 4}, WrapCase{30, 0}));

TEST_F(UpdateAnimationTest, RatioExtrapolatesBeforeTheCurrentKey) {
  // After the first call the bone heads from key 2 (frame 5) to key 3 (frame 9)
  // while the time is still 0: ratio (0 - 5) / 4.
  OneBone(MakeTrack({{1, {0, 0, 0}}, {5, {8, 0, 0}}, {9, {16, 0, 0}}}), 12);
  StartAnimation(1, 1, 2, 0);
  EXPECT_FLOAT_EQ(Pose(1).Rot.x, 8 + 8 * (-5.0f / 4));
}

TEST_F(UpdateAnimationTest, EqualKeyFramesShowTheCurrentKey) {
  OneBone(MakeTrack({{1, {0, 0, 0}}, {4, {6, 0, 0}}, {4, {50, 0, 0}}}), 12);
  StartAnimation(1, 1, 2, 0);
  EXPECT_FLOAT_EQ(Pose(1).Rot.x, 6);
}

TEST_F(UpdateAnimationTest, TimeWrapsToOneOnlyAboveTheLastFrame) {
  OneBone(Track{}, 30);
  StartAnimation(1, 1, 2, 29);
  UpdateAnimation(1, 1, 1);
  EXPECT_EQ(State().Time, 30);
  StartAnimation(1, 1, 2, 29);
  UpdateAnimation(1, 1, 0.5f);
  UpdateAnimation(1, 1, 2);
  EXPECT_EQ(State().Time, 1.0f);
  EXPECT_TRUE(State().Playing);
}

TEST_F(UpdateAnimationTest, WithoutLoopingTheTimeRunsOnAndPlayingEnds) {
  OneBone(MakeTrack({{1, {0, 0, 0}}, {20, {10, 0, 0}}}), 30);
  StartAnimation(1, 1, 2, 25);
  State().Looping = 0;
  UpdateAnimation(1, 1, 6);
  EXPECT_EQ(State().Time, 31);
  EXPECT_FALSE(State().Playing);
  // The wrap segment's span is now negative, and so is its ratio.
  EXPECT_FLOAT_EQ(Pose(1).Rot.x, 10 - 10 * (11.0f / -1));
}

TEST_F(UpdateAnimationTest, AnExplicitAnimationIsPlayedForOneCall) {
  OneBone(MakeTrack({{1, {5, 0, 0}}}), 30);
  AddAnimation(Models[1], 3, 30, {MakeTrack({{1, {7, 0, 0}}})});
  StartAnimation(1, 1, 2, 0);
  UpdateAnimation(1, 1, 0, 3);
  EXPECT_FLOAT_EQ(Pose(1).Rot.x, 7);
  EXPECT_EQ(State().Anim, 2);
}

TEST_F(UpdateAnimationTest, ParentOutsideThePoseStopsTheCallAfterEarlierBones) {
  Models[1] = fixtures::TwoBoneChain();
  Models[1].Bones[2].Parent = 3;
  EXPECT_THROW(StartAnimation(1, 1, 2, 0), core::IndexOutOfRange);
  EXPECT_FLOAT_EQ(Pose(1).Rot.z, 90);  // bone 1 was posed before bone 2 failed
}

TEST_F(UpdateAnimationTest, MissingRotationKeyIsIndexOutOfRange) {
  Track track = MakeTrack({{1, {0, 0, 0}}, {5, {1, 0, 0}}, {9, {2, 0, 0}}});
  track.RotKeys.Redim(1, 2);  // no value for key 3
  OneBone(track, 12);
  EXPECT_THROW(StartAnimation(1, 1, 2, 0), core::IndexOutOfRange);
}

TEST_F(UpdateAnimationTest, KeyFramesTooFarApartOverflow) {
  OneBone(MakeTrack({{1, {0, 0, 0}}, {-30000, {1, 0, 0}}, {30000, {2, 0, 0}}}), 12);
  EXPECT_THROW(StartAnimation(1, 1, 2, 0), core::Overflow);
}

TEST_F(UpdateAnimationTest, KeyValuesBeyondTheFloatRangeAreAFloatingPointError) {
  OneBone(MakeTrack({{1, {0, 0, 0}}, {4, {3e38f, 0, 0}}, {8, {-3e38f, 0, 0}}}), 12);
  EXPECT_THROW(StartAnimation(1, 1, 2, 0), core::FloatingPoint);
}

TEST_F(UpdateAnimationTest, SlotsOutsideTheTablesAreIndexOutOfRange) {
  Models[1] = fixtures::TwoBoneChain();
  StartAnimation(1, 1, 2, 0);
  EXPECT_THROW(UpdateAnimation(2, 1, 0), core::IndexOutOfRange);
  EXPECT_THROW(UpdateAnimation(1, -1, 0), core::IndexOutOfRange);
  EXPECT_THROW(UpdateAnimation(1, 1, 0, 7), core::IndexOutOfRange);
}

}  // namespace
}  // namespace marionette
