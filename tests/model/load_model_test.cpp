/*
 * Checks what loading a character file leaves in the Models table, after success and after
 * failure. The fixture writes small models to temporary files, hands their paths to LoadModel and
 * removes them after each test. One test looks at the returned playback state; the later ones look
 * mainly at the slot, which keeps its contents from one load to the next. A file that cannot be
 * opened leaves the slot as it was, while one that opens but ends early leaves it empty.
 */
#include "model/load_model.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/model_records.h"
#include "model/model_writer.h"
#include "model_fixtures.h"

namespace marionette {
namespace {

class LoadModelTest : public ::testing::Test {
 protected:
  std::string Write(const ModelRecord& model, const char* name) {
    // The running test's name is part of the file name, so tests run side by side do not overwrite
    // each other's files.
    const auto path = (std::filesystem::temp_directory_path() /
                       (std::string("marionette-") + ::testing::UnitTest::GetInstance()
                                                             ->current_test_info()
                                                             ->name() + name))
                          .string();
    WriteModelFile(model, path);
    paths_.push_back(path);
    return path;
  }
  void TearDown() override {
    for (const auto& path : paths_) std::filesystem::remove(path);
  }
  std::vector<std::string> paths_;
};

// Slot 1, not 0: a state that names slot 0 is also one that names no slot.
TEST_F(LoadModelTest, ReturnsAFreshStateForTheSlot) {
  const PlaybackState state = LoadModel(Write(fixtures::KeyedChain(), "a.ani"), 1);
  EXPECT_EQ(state.Model, 1);
  EXPECT_EQ(state.Time, 0);
  EXPECT_EQ(state.Anim, 0);
  EXPECT_EQ(state.Looping, 0);
  EXPECT_FALSE(state.Playing);
  EXPECT_TRUE(state.Pose.Empty());
  EXPECT_TRUE(state.BoneFlags.Empty());
  EXPECT_EQ(Models[1].BoneCount, 3);
}

TEST_F(LoadModelTest, LoadingASlotAgainKeepsOnlyTheSecondFile) {
  LoadModel(Write(fixtures::KeyedChain(), "a.ani"), 1);
  LoadModel(Write(ModelRecord{}, "b.ani"), 1);
  EXPECT_EQ(Models[1].BoneCount, 0);
  EXPECT_TRUE(Models[1].Meshes.Empty());
  EXPECT_TRUE(Models[1].Anims.Empty());
}

TEST_F(LoadModelTest, SlotsOutsideTheTableAreIndexOutOfRange) {
  const auto path = Write(ModelRecord{}, "a.ani");
  // The file is a good one, so the failure can only come from the slot number; slot 1 is the last.
  EXPECT_THROW(LoadModel(path, 2), core::IndexOutOfRange);
  EXPECT_THROW(LoadModel(path, -1), core::IndexOutOfRange);
}

TEST_F(LoadModelTest, AFileThatCannotBeOpenedIsAFileErrorAndIsNotCreated) {
  const auto path = std::filesystem::temp_directory_path() / "marionette-no-such-file.ani";
  EXPECT_THROW(LoadModel(path.string(), 1), core::FileError);
  // Opening a file in a mode that may also write could create it, hence the check on disk.
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(LoadModelTest, AFileThatCannotBeOpenedLeavesTheSlotAsItWas) {
  LoadModel(Write(fixtures::KeyedChain(), "a.ani"), 1);
  const auto missing = std::filesystem::temp_directory_path() / "marionette-no-such-file.ani";
  EXPECT_THROW(LoadModel(missing.string(), 1), core::FileError);
  EXPECT_EQ(Models[1].BoneCount, 3);
  EXPECT_FALSE(Models[1].Bones.Empty());
}

TEST_F(LoadModelTest, AFileCutShortLeavesTheSlotEmptyNotHalfFilled) {
  LoadModel(Write(fixtures::KeyedChain(), "a.ani"), 1);
  const std::string cut = Write(fixtures::KeyedChain(), "b.ani");
  // With just the last byte gone the reader gets through nearly the whole record before it fails,
  // so anything stored on the way would be left in the slot.
  std::filesystem::resize_file(cut, std::filesystem::file_size(cut) - 1);
  try {
    LoadModel(cut, 1);
    // ADD_FAILURE lets the test go on to the checks of the slot, where FAIL would return.
    ADD_FAILURE() << "a file cut short was loaded";
  } catch (const core::FileError& error) {
    EXPECT_GE(error.Offset(), 0) << error.what();
  }
  EXPECT_EQ(Models[1].BoneCount, 0);
  EXPECT_TRUE(Models[1].Meshes.Empty());
  EXPECT_TRUE(Models[1].Bones.Empty());
  EXPECT_TRUE(Models[1].Anims.Empty());
}

}  // namespace
}  // namespace marionette
