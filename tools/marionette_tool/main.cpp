// marionette-tool: views, inspects, checks, poses, exports and imports
// character files, and runs the program offscreen for pictures.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <memory>

#include "app/command_line.h"
#include "check_command.h"
#include "core/errors.h"
#include "export_command.h"
#include "import_command.h"
#include "info_command.h"
#include "platform/window/key_script.h"
#include "pose_command.h"
#include "shot_command.h"
#include "view/view_command.h"

namespace {

using namespace marionette::tool;

// A subcommand and the options its parsing fills.
template <typename Options>
struct Subcommand {
  // Owned by the parent app, so the pointer holds as long as the app in main does.
  CLI::App* command;
  // Refers into the shared options object that the callback keeps alive, not to a copy.
  Options& options;
};

// Every subcommand is added so: its options live as long as its callback,
// which runs `run` on them once they are parsed and keeps the exit status.
// A failure goes on up to RunCommandLine, the one place that reports it.
template <typename Options, typename Run>
Subcommand<Options> AddSubcommand(CLI::App& app, const std::string& name, const std::string& summary,
                                  int& status, Run run) {
  // Shared because the options must outlive this call: the caller binds option fields to them
  // after the return, the parse fills them later still, and the callback reads them last.
  const auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand(name, summary);
  // Options and run are captured by value, status by reference, so the caller's status variable
  // must outlive the parse that runs this callback.
  command->callback([options, run, &status] { status = run(*options); });
  return {command, *options};
}

// A malformed key script is a usage error, named as the script's parser names it.
std::string KeyScriptCheck(const std::string& keys) {
  try {
    // Only the parse's success matters here and its result is dropped; RunShot parses the text
    // again when it builds the window. CLI11 takes an empty string from a check as success and
    // other text as the message to show.
    platform::ParseKeyScript(keys);
    return "";
  } catch (const core::PlatformError& error) {
    return error.what();
  }
}

// FILE is the only argument, so the options type is a plain string that goes straight to RunInfo.
void AddInfo(CLI::App& app, int& status) {
  const auto info = AddSubcommand<std::string>(app, "info", "summarise a character file", status, RunInfo);
  info.command->add_option("FILE", info.options, "character file")->required();
}

void AddCheck(CLI::App& app, int& status) {
  const auto check = AddSubcommand<std::string>(app, "check", "list what the program cannot use in a character file",
                                                status, RunCheck);
  check.command->add_option("FILE", check.options, "character file")->required();
}

void AddPose(CLI::App& app, int& status) {
  // The names bind to the members of the returned Subcommand: options is the shared object itself,
  // so the fields filled below are the ones RunPose reads.
  const auto [pose, options] = AddSubcommand<PoseOptions>(
      app, "pose", "print the animated pose after each time step (JSON lines)", status, RunPose);
  pose->add_option("FILE", options.file, "character file")->required();
  // capture_default_str shows the field's present value in the help, so the default is kept in one
  // place, PoseOptions.
  pose->add_option("--anim", options.anim, "animation number")->capture_default_str();
  pose->add_option("--start", options.start, "start time in frames")->capture_default_str();
  // "1,0.5,2" becomes three steps. Without the option the list stays empty and only the start's
  // pose is printed.
  pose->add_option("--steps", options.steps, "time steps, comma separated")->delimiter(',');
  // One argument fills two fields, so a function takes it. When it is not given, world_position
  // stays unset, and AppendBone then leaves the world matrix out.
  auto* world = pose->add_option_function<std::vector<float>>(
      "--world",
      [&options = options](const std::vector<float>& values) {
        options.world_position = D3DVECTOR{values[0], values[1], values[2]};
        options.world_angle = values[3];
      },
      "X,Y,Z,ANGLE: also print each bone's world matrix");
  // expected(4) must stay in step with the lambda, which indexes values[0] to values[3] unchecked.
  // "10,0,-5,1.5" gives the position (10, 0, -5) and the angle 1.5 radians.
  world->delimiter(',')->expected(4);
}

void AddShot(CLI::App& app, int& status) {
  const auto [shot, options] = AddSubcommand<ShotOptions>(
      app, "shot", "run the program offscreen and write one frame as PNG", status, RunShot);
  shot->add_option("--dir", options.dir, "folder of the program's files (default: the tool's)");
  // Frames count from 1, so 0 is refused while parsing, before a window is made. --frame-ms below
  // does accept 0.
  shot->add_option("--frames", options.frames, "the frame to write, from 1")
      ->capture_default_str()
      ->check(CLI::Range(1, INT32_MAX));
  shot->add_option("--frame-ms", options.frame_ms, "virtual milliseconds per frame")
      ->capture_default_str()
      ->check(CLI::Range(0, INT32_MAX));
  // The check runs during the parse, so a malformed script is refused before RunShot starts.
  shot->add_option("--keys", options.keys, "key script: A-B:KEY or F:KEY, comma separated")
      ->check(KeyScriptCheck);
  shot->add_option("--out", options.out, "the PNG file to write")->required();
}

void AddExport(CLI::App& app, int& status) {
  const auto [out, options] = AddSubcommand<ExportOptions>(
      app, "export", "write the character as binary glTF 2.0 (.glb), moving as the demo moves it", status, RunExport);
  out->add_option("FILE", options.file, "character file")->required();
  out->add_option("--out", options.out, "the .glb file to write")->required();
  out->add_option("--dir", options.dir, "folder of the body pictures (default: the file's folder)");
  out->add_option("--anim", options.anim, "only this animation (default: every animation)");
  // PositiveNumber refuses 0 and negative steps. The default is only told in words: 25/60 is about
  // 0.417 frames.
  out->add_option("--step", options.step, "animation frames between samples (default 25/60, the demo's step at 60 Hz)")
      ->check(CLI::PositiveNumber);
  out->add_option("--unit", options.metres, "metres per model unit (the default makes our character 1.8 m tall)")
      ->capture_default_str()->check(CLI::PositiveNumber);
  // The leading "!" makes this a negative flag: giving it stores false in options.pictures, and
  // leaving it out keeps the field's default.
  out->add_flag("!--no-pictures", options.pictures, "leave the pictures out: every part untextured");
}

void AddImport(CLI::App& app, int& status) {
  const auto [import, options] = AddSubcommand<ImportOptions>(
      app, "import", "make a character file and body pictures from a glTF 2.0 figure", status, RunImport);
  import->add_option("FILE", options.file, "the figure, .glb or .gltf")->required();
  import->add_option("--out", options.out, "folder for heros.ani and the three body pictures")->required();
  import->add_option("--play", options.play, "the animation to make number 2, the one the demo plays: its name, or its number from 1 in file order");
  // The option's pointer is kept so that --height can exclude it: giving both is a usage error.
  // The default of --unit does not count as given.
  auto* unit = import->add_option("--unit", options.metres, "metres per model unit (the default makes a 1.8 m figure 300 units tall)")
      ->capture_default_str()->check(CLI::PositiveNumber);
  import->add_option("--height", options.height, "the height the figure stands in the demo, metres, instead of --unit")
      ->check(CLI::PositiveNumber)->excludes(unit);
}

void AddView(CLI::App& app, int& status) {
  const auto [view, options] = AddSubcommand<ViewerOptions>(
      app, "view", "show a character or a glTF figure in a window: orbit, play, step, scrub", status, RunView);
  // Not required, unlike in the other file commands: view can start without a FILE.
  view->add_option("FILE", options.file, "character file, or .glb / .gltf figure imported as import does (default: the demo's character)");
  view->add_option("--dir", options.dir, "folder of the pictures (default: the file's; a glTF figure's ground: the demo's)");
  view->add_option("--anim", options.anim, "animation number")->capture_default_str();
  view->add_option_function<std::string>(
      "--size",
      [&options = options](const std::string& text) {
        const auto size = ParseWindowSize(text);
        // Thrown inside the parse, so a bad size is reported as a usage error of --size and
        // neither size field is changed.
        if (!size) throw CLI::ValidationError("--size", "WxH, each from 1 to 4096: " + text);
        options.size = *size;
        // Records that the size came from the user, which the size value alone could not tell when
        // it equals the default.
        options.size_given = true;
      },
      "WxH: the window's first size (default 1280x720, or less to fit the screen)");
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"marionette-tool: view, inspect, check, pose, export and import character files, and take pictures of the program offscreen", "marionette-tool"};
  marionette::AddVersionFlag(app);
  // Declared before the subcommands are added, as each of their callbacks keeps a reference to it.
  int status = 0;
  // The adders share one signature so that they can stand in one list; its order is also the order
  // of the subcommands in the help.
  for (const auto add : {AddInfo, AddCheck, AddPose, AddShot, AddExport, AddImport, AddView}) add(app, status);
  // The lambda reads status when called, after a callback may have set it; passing the value here
  // would pass the initial 0.
  return marionette::RunCommandLine(app, argc, argv, [&] { return status; });
}
