#pragma once
// Whole-program runs through `marionette-tool shot`, on the program's own
// files or on a copy of them with some files replaced.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "picture.h"
#include "run_tool.h"
#include "shell/scene.h"

namespace marionette::e2e {

// The folder whose files the runs use: the program's own folder, or the one
// that MARIONETTE_E2E_FILES names (for trying other files).
std::string ProgramFiles();

struct ShotSettings {
  std::string dir = ProgramFiles();  // empty: the tool's default, its own folder
  int frames = 1;
  int frame_ms = 16;
  std::string keys = "";
  int timeout_seconds = 0;  // above 0: the run is killed after that long
};

struct Shot {
  testing::ToolRun run;
  std::optional<Picture> picture;  // when the tool wrote one
};

// Runs `marionette-tool shot`; the picture is read back and its file removed.
Shot TakeShot(const ShotSettings& settings);
// The same, for runs that must write a 640 x 480 picture: fails the test otherwise.
Picture ShotPicture(const ShotSettings& settings);

// A temporary copy of the program's files, removed with this object.
class FolderCopy {
 public:
  FolderCopy();
  ~FolderCopy();
  FolderCopy(const FolderCopy&) = delete;
  FolderCopy& operator=(const FolderCopy&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Replaces one of the files by a picture of one colour.
  void Paint(const std::string& name, platform::Rgba8 colour, int width = 256,
             int height = 256) const;
  // Replaces the three body-part pictures, so that every body part changes colour.
  void PaintBody(platform::Rgba8 colour) const;

 private:
  std::string path_;
};

// Runs that need the program's files: without them the test fails at once,
// saying which one is missing.
class ShotTest : public ::testing::Test {
 protected:
  void SetUp() override;
};

template <class Param>
class ShotTestWithParam : public ShotTest, public ::testing::WithParamInterface<Param> {};

}  // namespace marionette::e2e
