// The conventions every program keeps: --help to stdout and --version with
// status 0; a usage error one line on stderr, naming the problem and --help,
// status 2; a failure one line on stderr, status 1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run_tool.h"

namespace marionette::e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// One run of a program and what it must give. The name becomes part of the test's name, so it
// holds letters, digits and underscores only, and must be unique within its suite.
struct CommandCase {
  const char* name;
  const char* program;
  std::vector<std::string> args;
  int status;
  const char* says;  // a piece of stdout (status 0) or of the one line on stderr
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CommandCase; without it a failure would print the struct as raw bytes.
void PrintTo(const CommandCase& test, std::ostream* out) { *out << test.name; }

// Takes what follows the last slash: "build/marionette" gives "marionette". Without a slash rfind
// returns npos, npos + 1 wraps to 0 and the whole path comes back.
std::string ProgramName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Counts newlines, not pieces of text: "a\nb" gives 1 and an unfinished "a" gives 0, so a message
// without its closing newline fails the one-line check.
int CountLines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class CommandLineTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineTest, KeepsTheConventions) {
  const CommandCase& test = GetParam();
  // Error lines must begin with the program's own name, so the expected prefix is taken from the
  // path that is run.
  const std::string name = ProgramName(test.program);
  // No display: a case that reached the window would fail with status 1.
  const testing::ToolRun run =
      testing::RunTool(test.program, test.args, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_EQ(run.status, test.status) << run.errors;
  // Success must leave stderr empty, and the return keeps such a run from the checks below, which
  // expect one line there.
  if (test.status == 0) {
    EXPECT_THAT(run.output, HasSubstr(test.says));
    EXPECT_EQ(run.errors, "");
    return;
  }
  EXPECT_EQ(CountLines(run.errors), 1) << run.errors;
  EXPECT_THAT(run.errors, StartsWith(name + ": "));
  EXPECT_THAT(run.errors, HasSubstr(test.says));
  // With status 1 the arguments were accepted and the work itself failed, so the hint at --help is
  // asked for with status 2 alone.
  if (test.status == 2) {
    EXPECT_THAT(run.errors, HasSubstr("(see " + name + " --help)"));
  }
}

const std::string kVersion = MARIONETTE_VERSION;

// The lambda names each test after its case, as in
// Demo/CommandLineTest.KeepsTheConventions/help_keys. The case windowed_without_display gets past
// the argument checks and then finds no display, hence status 1, while a --data-dir that does not
// exist still counts as a usage error.
INSTANTIATE_TEST_SUITE_P(
    Demo, CommandLineTest,
    ::testing::Values(
        CommandCase{"help_keys", MARIONETTE, {"--help"}, 0, "Escape"},
        CommandCase{"help_files", MARIONETTE, {"--help"}, 0, "../share/marionette"},
        CommandCase{"help_options", MARIONETTE, {"--help"}, 0, "--data-dir DIR"},
        CommandCase{"version", MARIONETTE, {"--version"}, 0, ""},
        CommandCase{"unknown_option", MARIONETTE, {"--bogus"}, 2, "--bogus"},
        CommandCase{"a_file", MARIONETTE, {"foo.ani"}, 2, "foo.ani"},
        CommandCase{"windowed_and_more", MARIONETTE, {"--windowed", "x"}, 2, "x"},
        CommandCase{"data_dir_without_dir", MARIONETTE, {"--data-dir"}, 2, "--data-dir"},
        CommandCase{"data_dir_missing", MARIONETTE, {"--data-dir", "/nonexistent"}, 2,
                    "/nonexistent"},
        CommandCase{"windowed_without_display", MARIONETTE, {"--windowed"}, 1, "display"}),
    [](const auto& info) { return std::string(info.param.name); });

// Case names such as "version" may repeat those of another suite because the prefix Tool keeps
// them apart. A FILE left out is a usage error, but one that is named and cannot be opened is a
// failure, status 1. In escape_before_the_frame the key comes in frame 2 while the picture of
// frame 3 is wanted, so the run ends too early to write it.
INSTANTIATE_TEST_SUITE_P(
    Tool, CommandLineTest,
    ::testing::Values(
        CommandCase{"help", MARIONETTE_TOOL, {"--help"}, 0, "shot"},
        CommandCase{"subcommand_help", MARIONETTE_TOOL, {"shot", "--help"}, 0, "--frame-ms"},
        CommandCase{"version", MARIONETTE_TOOL, {"--version"}, 0, ""},
        CommandCase{"nothing", MARIONETTE_TOOL, {}, 2, "a subcommand is required: info, check"},
        CommandCase{"unknown_option", MARIONETTE_TOOL, {"--bogus"}, 2, "--bogus"},
        CommandCase{"unknown_subcommand", MARIONETTE_TOOL, {"help"}, 2, "help"},
        CommandCase{"two_subcommands", MARIONETTE_TOOL, {"info", "a", "check", "b"}, 2, "check"},
        CommandCase{"missing_file", MARIONETTE_TOOL, {"info"}, 2, "FILE is required"},
        CommandCase{"missing_out", MARIONETTE_TOOL, {"shot"}, 2, "--out is required"},
        CommandCase{"frame_zero", MARIONETTE_TOOL, {"shot", "--frames", "0", "--out", "x.png"}, 2,
                    "--frames"},
        CommandCase{"frames_not_a_number", MARIONETTE_TOOL,
                    {"shot", "--frames", "many", "--out", "x.png"}, 2, "many"},
        CommandCase{"negative_frame_time", MARIONETTE_TOOL,
                    {"shot", "--frame-ms", "-1", "--out", "x.png"}, 2, "--frame-ms"},
        CommandCase{"bad_key_script", MARIONETTE_TOOL, {"shot", "--keys", "3:jump", "--out", "x.png"},
                    2, "unknown key \"jump\""},
        CommandCase{"animation_beyond_16_bits", MARIONETTE_TOOL,
                    {"pose", "heros.ani", "--anim", "70000"}, 2, "70000"},
        CommandCase{"world_of_three", MARIONETTE_TOOL, {"pose", "heros.ani", "--world", "1,2,3"}, 2,
                    "--world"},
        CommandCase{"unreadable_file", MARIONETTE_TOOL, {"info", "/nonexistent.ani"}, 1,
                    "/nonexistent.ani: cannot be opened"},
        CommandCase{"escape_before_the_frame", MARIONETTE_TOOL,
                    {"shot", "--frames", "3", "--keys", "2:escape", "--out", "never.png"}, 1,
                    "never.png not written"}),
    [](const auto& info) { return std::string(info.param.name); });

// No folder can be made directly under /proc, even by root, so unwritable_folder fails whichever
// user runs the tests.
INSTANTIATE_TEST_SUITE_P(
    MakeAssets, CommandLineTest,
    ::testing::Values(
        CommandCase{"help", MARIONETTE_MAKE_ASSETS, {"--help"}, 0, "OUTDIR"},
        CommandCase{"version", MARIONETTE_MAKE_ASSETS, {"--version"}, 0, ""},
        CommandCase{"nothing", MARIONETTE_MAKE_ASSETS, {}, 2, "OUTDIR or --icon is required"},
        CommandCase{"unknown_option", MARIONETTE_MAKE_ASSETS, {"--bogus"}, 2, "--bogus"},
        CommandCase{"two_folders", MARIONETTE_MAKE_ASSETS, {"a", "b"}, 2, "b"},
        CommandCase{"folder_and_icon", MARIONETTE_MAKE_ASSETS, {"a", "--icon", "i.png"}, 2,
                    "--icon"},
        CommandCase{"unwritable_folder", MARIONETTE_MAKE_ASSETS, {"/proc/marionette"}, 1,
                    "/proc/marionette"}),
    [](const auto& info) { return std::string(info.param.name); });

// --version prints the program's name and the project's version, one line.
TEST(CommandLineVersion, IsTheProjectsVersion) {
  for (const std::string program : {MARIONETTE, MARIONETTE_TOOL, MARIONETTE_MAKE_ASSETS}) {
    // Here the whole of stdout is compared, where the version cases above look for a piece of it.
    // The status is left to those cases.
    const testing::ToolRun run = testing::RunTool(program, {"--version"});
    EXPECT_EQ(run.output, ProgramName(program) + " " + kVersion + "\n");
  }
}

}  // namespace
}  // namespace marionette::e2e
