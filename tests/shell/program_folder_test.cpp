/*
 * Checks which folder ProgramFolder gives for an executable's folder: that folder if it holds
 * heros.ani, else ../share/marionette if the file is there, else the executable's folder again.
 * Each case builds a small tree under the temporary directory, places the file and compares the
 * paths as text.
 */
#include "shell/program_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace marionette {
namespace {

struct FolderCase {
  const char* name;
  bool in_own_folder;  // heros.ani beside the executable
  bool in_share;       // heros.ani in ../share/marionette
  const char* chosen;  // relative to the prefix
};

class ProgramFolderTest : public ::testing::TestWithParam<FolderCase> {
 protected:
  void SetUp() override {
    // The process number and the case name keep test processes that run at the same time out of
    // each other's trees.
    prefix_ = std::filesystem::temp_directory_path() /
              ("program-folder-" + std::to_string(getpid()) + "-" + GetParam().name);
    std::filesystem::create_directories(prefix_ / "bin");
    std::filesystem::create_directories(prefix_ / "share" / "marionette");
  }
  void TearDown() override { std::filesystem::remove_all(prefix_); }
  // The unnamed stream is closed at the end of the statement, so the file is complete before
  // ProgramFolder looks for it.
  void Place(const char* folder) const { std::ofstream(prefix_ / folder / "heros.ani") << "x"; }

  std::filesystem::path prefix_;
};

TEST_P(ProgramFolderTest, IsTheOwnFolderFirstThenTheInstalledOne) {
  if (GetParam().in_own_folder) Place("bin");
  if (GetParam().in_share) Place("share/marionette");
  EXPECT_EQ(ProgramFolder((prefix_ / "bin").string()), (prefix_ / GetParam().chosen).string());
}

INSTANTIATE_TEST_SUITE_P(
    Places, ProgramFolderTest,
    ::testing::Values(FolderCase{"own", true, false, "bin"},
                      FolderCase{"both", true, true, "bin"},
                      FolderCase{"installed", false, true, "share/marionette"},
                      FolderCase{"neither", false, false, "bin"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace marionette
