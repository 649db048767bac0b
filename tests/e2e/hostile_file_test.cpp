// Files made to hurt: whatever stands in place of a file, every program ends
// at once with status 1 and one line naming the file, and the program, pose
// and info say the same thing of the same file. Each run is killed after a
// while, so a program that blocks fails the test instead of hanging it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/load_model.h"
#include "model/model_records.h"
#include "model/model_writer.h"
#include "platform/gdi/picture.h"
#include "run_tool.h"
#include "shot.h"

namespace marionette::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kTimeoutSeconds = 30;

enum class Program { Marionette, Pose, Info, Check };

const char* Name(Program program) {
  const char* names[] = {"marionette", "pose", "info", "check"};
  return names[static_cast<int>(program)];
}

testing::ToolRun RunOn(Program program, const FolderCopy& folder) {
  if (program == Program::Marionette) {
    return TakeShot({.dir = folder.Path(), .frames = 2, .timeout_seconds = kTimeoutSeconds}).run;
  }
  return testing::RunTool(MARIONETTE_TOOL, {Name(program), folder.File(kCharacterFile)}, {},
                          kTimeoutSeconds);
}

std::string OnlyLine(const std::string& text) {
  const auto end = text.find('\n');
  return end + 1 == text.size() ? text.substr(0, end) : "(not one line) " + text;
}

// What the program says of the file: its one line without the program's name.
std::string Says(Program program, const testing::ToolRun& run,
                 const std::string& pose_error = "bad-file") {
  EXPECT_EQ(run.status, 1) << Name(program) << " (-1: killed, it did not end by itself)";
  switch (program) {
    case Program::Marionette:
      EXPECT_EQ(run.output, "");
      break;
    case Program::Pose:
      EXPECT_EQ(run.output.substr(run.output.rfind('{')), "{\"error\": \"" + pose_error + "\"}\n");
      break;
    case Program::Info:
      break;
    case Program::Check:
      EXPECT_EQ(run.errors, "");
      return OnlyLine(run.output);
  }
  const std::string line = OnlyLine(run.errors);
  const std::string prefix = program == Program::Marionette ? "marionette: " : "marionette-tool: ";
  EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
  return line.substr(std::min(prefix.size(), line.size()));
}

enum class Stand { Fifo, LinkToDevZero, Directory, Oversized };

struct StandCase {
  const char* file;
  Stand stand;
  Program program;
  const char* reason;  // what the line says after the file's name
};

void Replace(const std::string& path, Stand stand) {
  fs::remove(path);
  switch (stand) {
    case Stand::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
    case Stand::LinkToDevZero: fs::create_symlink("/dev/zero", path); break;
    case Stand::Directory: fs::create_directory(path); break;
    case Stand::Oversized: {  // sparse: its holes take no disk
      const bool picture = !path.ends_with(kCharacterFile);
      std::ofstream{path};
      fs::resize_file(path, (picture ? platform::kMaxPictureFileBytes : kMaxCharacterFileBytes) + 1);
      break;
    }
  }
}

class HostileStand : public ShotTestWithParam<StandCase> {};

TEST_P(HostileStand, EndsAtOnceWithOneLineNamingTheFile) {
  const StandCase& test = GetParam();
  const FolderCopy folder;
  const std::string path = folder.File(test.file);
  Replace(path, test.stand);
  EXPECT_EQ(Says(test.program, RunOn(test.program, folder)), path + ": " + test.reason);
}

std::vector<StandCase> StandCases() {
  const std::string character_limit = std::to_string(kMaxCharacterFileBytes);
  const std::string picture_limit = std::to_string(platform::kMaxPictureFileBytes);
  static const std::string oversized_character =
      "is " + std::to_string(kMaxCharacterFileBytes + 1) + " bytes, more than the " +
      character_limit + " allowed";
  static const std::string oversized_picture =
      "is " + std::to_string(platform::kMaxPictureFileBytes + 1) + " bytes, more than the " +
      picture_limit + " allowed";
  std::vector<StandCase> cases;
  for (Program program : {Program::Marionette, Program::Pose, Program::Info, Program::Check}) {
    cases.push_back({kCharacterFile, Stand::Fifo, program, "is a FIFO, not a regular file"});
    cases.push_back({kCharacterFile, Stand::LinkToDevZero, program, "is a device, not a regular file"});
    cases.push_back({kCharacterFile, Stand::Directory, program, "is a directory, not a regular file"});
    cases.push_back({kCharacterFile, Stand::Oversized, program, oversized_character.c_str()});
  }
  for (const char* picture : {kSkinPicture, kGroundPicture}) {
    cases.push_back({picture, Stand::Fifo, Program::Marionette, "is a FIFO, not a regular file"});
    cases.push_back({picture, Stand::LinkToDevZero, Program::Marionette, "is a device, not a regular file"});
    cases.push_back({picture, Stand::Directory, Program::Marionette, "is a directory, not a regular file"});
    cases.push_back({picture, Stand::Oversized, Program::Marionette, oversized_picture.c_str()});
  }
  return cases;
}

std::string StandName(const ::testing::TestParamInfo<StandCase>& info) {
  const char* stands[] = {"fifo", "dev_zero", "directory", "oversized"};
  std::string name = std::string(info.param.file) + "_" +
                     stands[static_cast<int>(info.param.stand)] + "_" + Name(info.param.program);
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Files, HostileStand, ::testing::ValuesIn(StandCases()), StandName);

class PictureTooLarge : public ShotTest {};

// Refused with its name before it is decoded, not by the surface it would need.
TEST_F(PictureTooLarge, EndsTheProgramWithOneLineNamingIt) {
  const FolderCopy folder;
  folder.Paint(kGroundPicture, {90, 90, 90, 255}, platform::kMaxSurfaceSide + 1, 8);
  const std::string said = Says(Program::Marionette, RunOn(Program::Marionette, folder));
  EXPECT_EQ(said, folder.File(kGroundPicture) + ": picture of 4097 x 8 pixels is larger than 4096 on a side");
}

// Our figure with a bone count of 32767 and its 12 bones: a 16-bit counter
// compared with `<= 32767` never ends; counted right, bone 13 is missing.
void WriteBoneCount32767(const std::string& path) {
  LoadModel(path, 1);
  Models[1].BoneCount = 32767;
  WriteModelFile(Models[1], path);
}

// Our figure with one more animation, of 100000 empty tracks: 14 bytes each in
// the file, some 200 in memory.
void AddManyEmptyTracks(const std::string& path) {
  LoadModel(path, 1);
  const IndexedList<Animation>& ours = Models[1].Anims;
  IndexedList<Animation> anims(ours.LowerBound(), ours.Count() + 1);
  for (std::int64_t i = ours.LowerBound(); i <= ours.UpperBound(); ++i) anims[i] = ours[i];
  anims[anims.UpperBound()].Tracks.Redim(1, 100'000);
  Models[1].Anims = std::move(anims);
  WriteModelFile(Models[1], path);
}

struct ContentCase {
  const char* name;
  void (*spoil)(const std::string& path);
  const char* says;  // a piece of the line of the program, pose and info
  const char* pose_error;
};

void PrintTo(const ContentCase& test, std::ostream* out) { *out << test.name; }

class HostileContent : public ShotTestWithParam<ContentCase> {};

TEST_P(HostileContent, EveryProgramSaysTheSameInOneLine) {
  const FolderCopy folder;
  GetParam().spoil(folder.File(kCharacterFile));
  for (Program program : {Program::Marionette, Program::Pose, Program::Info}) {
    const std::string said = Says(program, RunOn(program, folder), GetParam().pose_error);
    EXPECT_NE(said.find(GetParam().says), std::string::npos) << Name(program) << ": " << said;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileContent,
    ::testing::Values(ContentCase{"bone_count_32767", WriteBoneCount32767,
                                  "index 13 outside 1 to 12", "index-out-of-range"},
                      ContentCase{"many_empty_tracks", AddManyEmptyTracks, "bytes of memory",
                                  "bad-file"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace marionette::e2e
