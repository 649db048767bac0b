/*
 * Runs the program in an offscreen window and saves one chosen frame as PNG. The window calls back
 * with the picture, and the callback writes the file, notes the success and asks the program to
 * shut down. RunShot tells that ending from an earlier one by the written flag.
 */
#include "shot_command.h"

#include <cstdio>
#include <memory>

#include "platform/gdi/png.h"
#include "platform/window/executable_folder.h"
#include "platform/window/offscreen_window.h"
#include "shell/main_program.h"
#include "shell/program_folder.h"
#include "shell/shutdown.h"

namespace marionette::tool {

int RunShot(const ShotOptions& options) {
  bool written = false;
  std::unique_ptr<platform::OffscreenWindow> window;
  std::string folder = options.dir;
  try {
    if (folder.empty()) folder = ProgramFolder(platform::ExecutableFolder());
    // The callback holds references to options and written, so both must outlive the program run
    // below.
    window = std::make_unique<platform::OffscreenWindow>(
        platform::ParseKeyScript(options.keys), options.frame_ms, options.frames,
        [&](const platform::Picture& picture) {
          platform::WritePng(options.out, {picture.pixels.data(), picture.width, picture.height,
                                           picture.width, platform::PixelFormat::Rgb565});
          // Set after WritePng has returned, so a write that raises does not count as a picture.
          written = true;
          ShutDown();  // the picture is taken: the run ends here
        });
  } catch (const std::exception& error) {
    std::fprintf(stderr, "marionette-tool: %s\n", error.what());
    return 1;
  }
  const int status = RunProgram(std::move(window), folder);
  // Escape ends the program as it should, but before the frame: no picture.
  if (status == 0 && !written) {
    std::fprintf(stderr, "marionette-tool: the program ended before frame %d; %s not written\n",
                 options.frames, options.out.c_str());
    return 1;
  }
  return status;
}

}  // namespace marionette::tool
