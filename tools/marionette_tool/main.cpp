// marionette-tool: inspects and checks character files and runs the program
// offscreen for pictures.
#include <CLI/CLI.hpp>

#include <cstdint>

#include "app/command_line.h"
#include "check_command.h"
#include "core/errors.h"
#include "export_command.h"
#include "import_command.h"
#include "info_command.h"
#include "platform/window/key_script.h"
#include "pose_command.h"
#include "shot_command.h"
#include "view/view_cli.h"

namespace {

using namespace marionette::tool;

// A malformed key script is a usage error, named as the script's parser names it.
std::string KeyScriptCheck(const std::string& keys) {
  try {
    platform::ParseKeyScript(keys);
    return "";
  } catch (const core::PlatformError& error) {
    return error.what();
  }
}

void AddPose(CLI::App& app, PoseOptions& options, int& status) {
  auto* pose = app.add_subcommand("pose", "print the animated pose after each time step (JSON lines)");
  pose->add_option("FILE", options.file, "character file")->required();
  pose->add_option("--anim", options.anim, "animation number")->capture_default_str();
  pose->add_option("--start", options.start, "start time in frames")->capture_default_str();
  pose->add_option("--steps", options.steps, "time steps, comma separated")->delimiter(',');
  auto* world = pose->add_option_function<std::vector<float>>(
      "--world",
      [&options](const std::vector<float>& values) {
        options.world_position = D3DVECTOR{values[0], values[1], values[2]};
        options.world_angle = values[3];
      },
      "X,Y,Z,ANGLE: also print each bone's world matrix");
  world->delimiter(',')->expected(4);
  pose->callback([&] { status = RunPose(options); });
}

void AddShot(CLI::App& app, ShotOptions& options, int& status) {
  auto* shot = app.add_subcommand("shot", "run the program offscreen and write one frame as PNG");
  shot->add_option("--dir", options.dir, "folder of the program's files (default: the tool's)");
  shot->add_option("--frames", options.frames, "the frame to write, from 1")
      ->capture_default_str()
      ->check(CLI::Range(1, INT32_MAX));
  shot->add_option("--frame-ms", options.frame_ms, "virtual milliseconds per frame")
      ->capture_default_str()
      ->check(CLI::Range(0, INT32_MAX));
  shot->add_option("--keys", options.keys, "key script: A-B:KEY or F:KEY, comma separated")
      ->check(KeyScriptCheck);
  shot->add_option("--out", options.out, "the PNG file to write")->required();
  shot->callback([&] { status = RunShot(options); });
}

void AddExport(CLI::App& app, ExportOptions& options, int& status) {
  auto* out = app.add_subcommand("export", "write the character as binary glTF 2.0 (.glb), moving as the demo moves it");
  out->add_option("FILE", options.file, "character file")->required();
  out->add_option("--out", options.out, "the .glb file to write")->required();
  out->add_option("--dir", options.dir, "folder of the body pictures (default: the file's folder)");
  out->add_option("--anim", options.anim, "only this animation (default: every animation)");
  out->add_option("--step", options.step, "animation frames between samples (the demo at 60 Hz: 25/60)")
      ->capture_default_str()->check(CLI::PositiveNumber);
  out->add_option("--unit", options.metres, "metres per model unit (the default makes our character 1.8 m tall)")
      ->capture_default_str()->check(CLI::PositiveNumber);
  out->add_flag("!--no-pictures", options.pictures, "leave the pictures out: every part untextured");
  out->callback([&] { status = RunExport(options); });
}

void AddImport(CLI::App& app, ImportOptions& options, int& status) {
  auto* import = app.add_subcommand("import", "make a character file and body pictures from a glTF 2.0 figure");
  import->add_option("FILE", options.file, "the figure, .glb or .gltf")->required();
  import->add_option("--out", options.out, "folder for heros.ani and the three body pictures")->required();
  import->add_option("--play", options.play, "the animation to make number 2, the one the demo plays: its name, or its number from 1 in file order");
  auto* unit = import->add_option("--unit", options.metres, "metres per model unit (the default makes a 1.8 m figure 300 units tall)")
      ->capture_default_str()->check(CLI::PositiveNumber);
  import->add_option("--height", options.height, "the height the figure stands in the demo, metres, instead of --unit")
      ->check(CLI::PositiveNumber)->excludes(unit);
  import->callback([&] { status = RunImport(options); });
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"marionette-tool: character files and offscreen pictures", "marionette-tool"};
  marionette::AddVersionFlag(app);
  int status = 0;
  std::string file;

  auto* info = app.add_subcommand("info", "summarise a character file");
  info->add_option("FILE", file, "character file")->required();
  info->callback([&] { status = RunInfo(file); });

  auto* check = app.add_subcommand("check", "list what the program cannot use in a character file");
  check->add_option("FILE", file, "character file")->required();
  check->callback([&] { status = RunCheck(file); });

  PoseOptions pose_options;
  AddPose(app, pose_options, status);
  ShotOptions shot_options;
  AddShot(app, shot_options, status);
  ExportOptions export_options;
  AddExport(app, export_options, status);
  ImportOptions import_options;
  AddImport(app, import_options, status);
  AddView(app, status);

  return marionette::RunCommandLine(app, argc, argv, [&] { return status; });
}
