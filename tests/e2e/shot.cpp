/*
 * Runs the tool's shot command as a test step and hands back the picture it wrote, and prepares
 * the program folders such runs read. TakeShot reports what happened without judging it;
 * ShotPicture builds on it and turns a bad status or a lost picture into test failures. FolderCopy
 * gives a test its own files to repaint, so the shared ones stay unchanged.
 */
#include "shot.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace marionette::e2e {
namespace {

std::string TemporaryName(const char* pattern) {
  return (std::filesystem::path(::testing::TempDir()) / pattern).string();
}

}  // namespace

std::string ProgramFiles() {
  const char* chosen = std::getenv("MARIONETTE_E2E_FILES");
  // A variable set to an empty string counts as unset.
  return chosen != nullptr && *chosen != '\0' ? chosen : MARIONETTE_PROGRAM_DIR;
}

Shot TakeShot(const ShotSettings& settings) {
  std::string out = TemporaryName("shot-XXXXXX.png");
  // Fills in the X's of out in place; 4 is the length of ".png", which follows them.
  const int descriptor = mkstemps(out.data(), 4);
  if (descriptor < 0) throw std::runtime_error("cannot make " + out);
  close(descriptor);
  // Only the unique name is kept. With the placeholder gone, a file found after the run was
  // written by the tool, so a run that writes none leaves shot.picture empty.
  std::filesystem::remove(out);
  Shot shot;
  std::vector<std::string> args{"shot",
                                "--frames",
                                std::to_string(settings.frames),
                                "--frame-ms",
                                std::to_string(settings.frame_ms),
                                "--keys",
                                settings.keys,
                                "--out",
                                out};
  if (!settings.dir.empty()) args.insert(args.end(), {"--dir", settings.dir});
  shot.run = testing::RunTool(MARIONETTE_TOOL, args, {}, settings.timeout_seconds);
  if (std::filesystem::exists(out)) {
    shot.picture = ReadPng(out);
    std::filesystem::remove(out);
  }
  return shot;
}

Picture ShotPicture(const ShotSettings& settings) {
  Shot shot = TakeShot(settings);
  EXPECT_EQ(shot.run.status, 0) << shot.run.errors;
  if (!shot.picture) {
    ADD_FAILURE() << "no picture of frame " << settings.frames << " with keys \"" << settings.keys
                  << "\": " << shot.run.errors;
    // The failure above does not stop the test, so callers still get a picture: an all-zero one of
    // screen size, which Differences can index.
    return Picture{
        kScreenWidth, kScreenHeight,
        std::vector<std::uint16_t>(static_cast<std::size_t>(kScreenWidth) * kScreenHeight)};
  }
  EXPECT_EQ(shot.picture->width, kScreenWidth);
  EXPECT_EQ(shot.picture->height, kScreenHeight);
  return *shot.picture;
}

FolderCopy::FolderCopy() : path_(TemporaryName("files-XXXXXX")) {
  // Turns the pattern in path_ into the real folder name, so it must come before the copies.
  if (mkdtemp(path_.data()) == nullptr) throw std::runtime_error("cannot make " + path_);
  for (const char* name : kProgramFiles) {
    std::filesystem::copy_file(ProgramFiles() + "/" + name, File(name));
  }
}

FolderCopy::~FolderCopy() {
  // Taking an error code keeps remove_all from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void FolderCopy::Paint(const std::string& name, platform::Rgba8 colour, int width,
                       int height) const {
  WriteUniformPicture(File(name), width, height, colour);
}

void FolderCopy::PaintBody(platform::Rgba8 colour) const {
  for (const char* name : {"tete2.bmp", "peau.bmp", "pied.bmp"}) Paint(name, colour);
}

void ShotTest::SetUp() {
  for (const char* name : kProgramFiles) {
    if (!std::filesystem::exists(ProgramFiles() + "/" + name)) {
      // A fatal failure in SetUp makes GoogleTest skip the test body, so a missing file is
      // reported once by name.
      FAIL() << ProgramFiles() << " has no " << name << " (the build writes it with make-assets)";
    }
  }
}

}  // namespace marionette::e2e
