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
#include <limits>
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

// Our figure, changed by `change` and written back.
template <class Change>
void Rewrite(const std::string& path, Change change) {
  ModelRecord model = ReadModelFile(path);
  change(model);
  WriteModelFile(model, path);
}

// Our figure with one more animation, of 100000 empty tracks: 14 bytes each in
// the file, some 200 in memory.
void AddManyEmptyTracks(const std::string& path) {
  Rewrite(path, [](ModelRecord& model) {
    const IndexedList<Animation>& ours = model.Anims;
    IndexedList<Animation> anims(ours.LowerBound(), ours.Count() + 1);
    for (std::int64_t i = ours.LowerBound(); i <= ours.UpperBound(); ++i) anims[i] = ours[i];
    anims[anims.UpperBound()].Tracks.Redim(1, 100'000);
    model.Anims = std::move(anims);
  });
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
    ::testing::Values(ContentCase{"many_empty_tracks", AddManyEmptyTracks, "bytes of memory",
                                  "bad-file"}),
    [](const auto& info) { return std::string(info.param.name); });

// Character files the program reads but cannot run. The demo (through
// `shot`) refuses each before its first frame with check's own first line
// after the file's name; pose, where its start already fails, prints its
// error line and says the same. A fault met only later is covered by the
// frame's own words (shell tests).
struct UnrunnableCase {
  const char* name;
  void (*change)(ModelRecord& model);
  const char* check_says;  // check's first line, exactly
  const char* pose_error;  // pose's error kind; null when its start runs
  const char* pose_says;   // pose's words when not check's
};

void PrintTo(const UnrunnableCase& test, std::ostream* out) { *out << test.name; }

// Bone 3's mesh, whichever number it has.
MeshRecord& Bone3Mesh(ModelRecord& m) { return m.Meshes[m.Bones[3].MeshIndex]; }

const UnrunnableCase kUnrunnable[] = {
    {"parent_no_bone", [](ModelRecord& m) { m.Bones[5].Parent = 13; }, "bone 5: parent 13 is no bone",
     "index-out-of-range", nullptr},
    {"bone_count_32767", [](ModelRecord& m) { m.BoneCount = 32767; },
     "bone list (1 to 12) lacks numbers of 1 to 32767", "index-out-of-range", nullptr},
    {"bone_count_negative", [](ModelRecord& m) { m.BoneCount = -1; }, "bone count -1 is negative",
     "index-out-of-range", nullptr},
    {"animation_2_missing", [](ModelRecord& m) { m.Anims.Redim(1, 1); },
     "animation 2 (the one played) is missing", "index-out-of-range",
     "animation 2 is missing (animations 1 to 1)"},
    {"rotation_key_missing", [](ModelRecord& m) { m.Anims[2].Tracks[1].RotKeys.Redim(1, 1); },
     "animation 2, start, bone 1: index 2 outside 1 to 1", "index-out-of-range", nullptr},
    {"key_frames_too_far_apart", [](ModelRecord& m) { m.Anims[2].Tracks[1].RotFrames[2] = -32768; },
     "animation 2, start, bone 1: 16-bit overflow", "overflow", nullptr},
    {"rotation_key_not_a_number",
     [](ModelRecord& m) {
       auto& keys = m.Anims[2].Tracks[1].RotKeys;
       keys[keys.UpperBound()].x = std::numeric_limits<float>::quiet_NaN();
     },
     "animation 2, 16 ms frames: frame ", nullptr, nullptr},
    {"mesh_not_in_the_list", [](ModelRecord& m) { m.Bones[3].MeshIndex = 40; },
     "bone 3: mesh 40 is not in the mesh list", nullptr, nullptr},
    {"index_beyond_the_vertices", [](ModelRecord& m) {
       auto& indices = Bone3Mesh(m).Indices;
       indices[indices.LowerBound()] = 30000;
     },
     "names vertex 30000, outside the", nullptr, nullptr},
    {"no_whole_triangles",
     [](ModelRecord& m) {
       auto& indices = Bone3Mesh(m).Indices;
       IndexedList<std::int16_t> shorter(indices.LowerBound(), indices.Count() - 1);
       for (auto i = shorter.LowerBound(); i <= shorter.UpperBound(); ++i) shorter[i] = indices[i];
       indices = std::move(shorter);
     },
     "indices handed over, not whole triangles", nullptr, nullptr},
    {"no_vertex_0",
     [](ModelRecord& m) {
       auto& vertices = Bone3Mesh(m).Vertices;
       vertices.Redim(1, vertices.Count());
     },
     "its hand-over to the device: index 0 outside 1 to", nullptr, nullptr},
};

class Unrunnable : public ShotTestWithParam<UnrunnableCase> {};

TEST_P(Unrunnable, TheDemoAndPoseStopBeforeTheFirstFrameInChecksWords) {
  const UnrunnableCase& test = GetParam();
  const FolderCopy folder;
  const std::string file = folder.File(kCharacterFile);
  Rewrite(file, test.change);
  const testing::ToolRun check = testing::RunTool(MARIONETTE_TOOL, {"check", file}, {}, kTimeoutSeconds);
  const std::string check_says = check.output.substr(0, check.output.find('\n'));
  EXPECT_NE(check_says.find(test.check_says), std::string::npos) << check_says;
  const Shot shot = TakeShot({.dir = folder.Path(), .frames = 1, .timeout_seconds = kTimeoutSeconds});
  EXPECT_EQ(Says(Program::Marionette, shot.run), file + ": " + check_says);
  EXPECT_FALSE(shot.picture) << "frame 1 was drawn";
  if (test.pose_error == nullptr) return;
  const std::string pose_says = test.pose_says ? test.pose_says : check_says;
  const testing::ToolRun pose = RunOn(Program::Pose, folder);
  EXPECT_EQ(pose.output, std::string("{\"error\": \"") + test.pose_error + "\"}\n") << "no pose before the error";
  EXPECT_EQ(Says(Program::Pose, pose, test.pose_error), file + ": " + pose_says);
}

INSTANTIATE_TEST_SUITE_P(Files, Unrunnable, ::testing::ValuesIn(kUnrunnable),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace marionette::e2e
