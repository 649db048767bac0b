// The skeleton line list, built from model slot 1 and playback slot 1.
#include "render/skeleton_lines.h"

#include <gtest/gtest.h>

#include "model/model_records.h"
#include "model/playback_state.h"
#include "model_fixtures.h"

namespace marionette {
namespace {

class SkeletonLinesTest : public ::testing::Test {
 protected:
  // Bones 1 to n with the given parents; each pose at (bone number, 0, 0).
  // The line list and its count hold marks, so that what a build leaves
  // unwritten shows instead of what an earlier build wrote.
  void Skeleton(const std::vector<std::int16_t>& parents) {
    for (D3DLVERTEX& vertex : SkeletonLines) vertex = D3DLVERTEX{.x = -1, .tu = -1, .tv = -1};
    SkeletonLineCount = -1;
    ModelRecord& model = Models[1];
    model = ModelRecord{};
    model.Bones.Redim(1, parents.size());
    model.BoneCount = static_cast<std::int16_t>(parents.size());
    PlaybackState& state = PlayStates[1];
    state = PlaybackState{};
    state.Pose.Redim(0, parents.size() + 1);
    for (std::size_t i = 1; i <= parents.size(); ++i) {
      model.Bones[i] = fixtures::MakeBone(parents[i - 1], {});
      state.Pose[i].Pos = {static_cast<float>(i), 0, 0};
    }
  }
  float LineX(std::int64_t element) { return SkeletonLines[element].x; }
};

TEST_F(SkeletonLinesTest, OneYellowLineFromEachBoneWithAParentToItsParent) {
  Skeleton({0, 1, 2});
  BuildSkeletonLines();
  ASSERT_EQ(SkeletonLineCount, 2);
  EXPECT_EQ(LineX(2), 2);  // bone 2's joint
  EXPECT_EQ(LineX(3), 1);  // its parent's
  EXPECT_EQ(LineX(4), 3);
  EXPECT_EQ(LineX(5), 2);
  EXPECT_EQ(SkeletonLines[2].color, 0xFFFFFF00u);
  EXPECT_EQ(SkeletonLines[2].specular, 0xFFFFFF00u);
  EXPECT_EQ(SkeletonLines[2].tu, 0);
  EXPECT_EQ(SkeletonLines[2].tv, 0);
}

TEST_F(SkeletonLinesTest, RootsAndAnEmptyModelGiveNoLines) {
  Skeleton({0, 0, 0});
  BuildSkeletonLines();
  EXPECT_EQ(SkeletonLineCount, 0);
  Skeleton({});
  EXPECT_NO_THROW(BuildSkeletonLines());
  EXPECT_EQ(SkeletonLineCount, 0);
}

TEST_F(SkeletonLinesTest, FourteenLinesFitAndAFifteenthFailsAfterWritingElement30) {
  std::vector<std::int16_t> parents(15, 1);
  parents[0] = 0;
  Skeleton(parents);
  EXPECT_NO_THROW(BuildSkeletonLines());
  EXPECT_EQ(SkeletonLineCount, 14);
  parents.push_back(1);
  Skeleton(parents);
  EXPECT_THROW(BuildSkeletonLines(), core::IndexOutOfRange);
  EXPECT_EQ(LineX(30), 16);
}

TEST_F(SkeletonLinesTest, AParentOutsideThePoseIsIndexOutOfRange) {
  Skeleton({0, 7});
  EXPECT_THROW(BuildSkeletonLines(), core::IndexOutOfRange);
}

}  // namespace
}  // namespace marionette
