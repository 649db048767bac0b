// marionette: the demo, full screen (or in a window), with its files from its
// own folder (or the one named).
#include <memory>

#include "app/command_line.h"
#include "app/demo_options.h"
#include "platform/window/executable_folder.h"
#include "platform/window/window_factory.h"
#include "shell/main_program.h"
#include "shell/program_folder.h"

namespace {

int RunDemo(const marionette::DemoOptions& options) {
  const std::string folder = options.data_dir.empty()
                                 ? marionette::ProgramFolder(platform::ExecutableFolder())
                                 : options.data_dir;
  const platform::WindowShape shape{.full_screen = !options.windowed};
  auto window = platform::OpenWindow(shape);
  return marionette::RunProgram(std::move(window), folder);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"marionette: a real-time 3D demo, a character walking on a textured ground",
               "marionette"};
  marionette::DemoOptions options;
  marionette::AddDemoOptions(app, options);
  return marionette::RunCommandLine(app, argc, argv, [&] { return RunDemo(options); });
}
