// How runs end: Escape ends the program with status 0 before the frame that
// sees it is finished (shot, with no picture to write, then fails); a missing or broken file, or no display, ends it with
// status 1 and one line on stderr that says what failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "run_tool.h"
#include "shot.h"

namespace marionette::e2e {
namespace {

int CountLines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

struct EscapeCase {
  const char* keys;
  int frames;
  bool written;  // the picture of `frames` was flipped before Escape
};

void PrintTo(const EscapeCase& test, std::ostream* out) {
  *out << '"' << test.keys << "\" for picture " << test.frames;
}

class EscapeTest : public ShotTestWithParam<EscapeCase> {};

// Escape is handled at the first hand-over of its frame, before that frame's
// scene: the frame is never flipped.
TEST_P(EscapeTest, EndsTheRunAndShotFailsWithoutItsPicture) {
  const EscapeCase& test = GetParam();
  const Shot shot = TakeShot({.frames = test.frames, .keys = test.keys});
  EXPECT_EQ(shot.run.status, test.written ? 0 : 1) << shot.run.errors;
  EXPECT_EQ(shot.picture.has_value(), test.written);
  if (test.written) {
    EXPECT_EQ(shot.run.errors, "");
  } else {
    // The tool says that the program ended before the picture.
    EXPECT_EQ(CountLines(shot.run.errors), 1) << shot.run.errors;
    EXPECT_NE(shot.run.errors.find("frame " + std::to_string(test.frames)), std::string::npos)
        << shot.run.errors;
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, EscapeTest,
                         ::testing::Values(EscapeCase{"1:escape", 1, false},
                                           EscapeCase{"3:escape", 3, false},
                                           EscapeCase{"3:escape", 5, false},
                                           EscapeCase{"1-2:up,2:escape,1:space", 4, false},
                                           EscapeCase{"3:escape", 2, true}));

enum class Fault { Missing, CutShort, NotItsKind };

struct FileCase {
  const char* file;
  Fault fault;
};

void PrintTo(const FileCase& test, std::ostream* out) {
  const char* faults[] = {"missing", "cut short", "not its kind"};
  *out << test.file << ' ' << faults[static_cast<int>(test.fault)];
}

class BadFileTest : public ShotTestWithParam<FileCase> {};

void Spoil(const FolderCopy& folder, const FileCase& test) {
  const std::string path = folder.File(test.file);
  switch (test.fault) {
    case Fault::Missing: std::filesystem::remove(path); break;
    case Fault::CutShort: std::filesystem::resize_file(path, 40); break;
    case Fault::NotItsKind:
      std::ofstream(path, std::ios::trunc) << "not a character file nor a picture\n";
      break;
  }
}

TEST_P(BadFileTest, EndsTheRunWithStatusOneAndALineNamingTheFile) {
  const FolderCopy folder;
  Spoil(folder, GetParam());
  const Shot shot = TakeShot({.dir = folder.Path(), .frames = 2});
  EXPECT_EQ(shot.run.status, 1);
  EXPECT_FALSE(shot.picture.has_value());
  EXPECT_EQ(shot.run.output, "");
  EXPECT_EQ(CountLines(shot.run.errors), 1) << shot.run.errors;
  EXPECT_EQ(shot.run.errors.rfind("marionette: ", 0), 0u) << shot.run.errors;
  EXPECT_NE(shot.run.errors.find(folder.File(GetParam().file)), std::string::npos)
      << shot.run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        FileCase{"heros.ani", Fault::Missing}, FileCase{"heros.ani", Fault::CutShort},
        FileCase{"heros.ani", Fault::NotItsKind}, FileCase{"tete2.bmp", Fault::Missing},
        FileCase{"tete2.bmp", Fault::CutShort}, FileCase{"peau.bmp", Fault::Missing},
        FileCase{"peau.bmp", Fault::NotItsKind}, FileCase{"pied.bmp", Fault::Missing},
        FileCase{"pied.bmp", Fault::CutShort}, FileCase{"texture.jpg", Fault::Missing},
        FileCase{"texture.jpg", Fault::CutShort}, FileCase{"texture.jpg", Fault::NotItsKind},
        FileCase{"title4.jpg", Fault::Missing}, FileCase{"title4.jpg", Fault::CutShort}));

// Without a display the demo has no window to open: it says so and ends.
TEST(NoDisplayTest, MarionetteEndsWithStatusOneAndOneLine) {
  const testing::ToolRun run =
      testing::RunTool(MARIONETTE, {}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(CountLines(run.errors), 1) << run.errors;
  EXPECT_EQ(run.errors.rfind("marionette: ", 0), 0u) << run.errors;
}

}  // namespace
}  // namespace marionette::e2e
