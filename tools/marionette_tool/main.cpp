// marionette-tool: inspects and checks character files and runs the program
// offscreen for pictures.
#include <CLI/CLI.hpp>

#include "check_command.h"
#include "info_command.h"
#include "pose_command.h"
#include "shot_command.h"
#include "view/view_cli.h"

namespace {

using namespace marionette::tool;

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
  shot->add_option("--frames", options.frames, "the frame to write, from 1")->capture_default_str();
  shot->add_option("--frame-ms", options.frame_ms, "virtual milliseconds per frame")
      ->capture_default_str();
  shot->add_option("--keys", options.keys, "key script: A-B:KEY or F:KEY, comma separated");
  shot->add_option("--out", options.out, "the PNG file to write")->required();
  shot->callback([&] { status = RunShot(options); });
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"marionette-tool: character files and offscreen pictures"};
  app.require_subcommand(1);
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
  AddView(app, status);

  CLI11_PARSE(app, argc, argv);
  return status;
}
