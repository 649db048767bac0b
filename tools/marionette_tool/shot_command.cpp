/*
 * Runs the program in an offscreen window and saves one frame as a PNG. The window gets a callback
 * that writes the picture, notes that it did and shuts the program down; RunShot then uses that
 * note to tell a finished shot from a run that ended early.
 */
#include "shot_command.h"

#include <memory>
#include <string>

#include "core/errors.h"
#include "platform/gdi/png.h"
#include "platform/window/executable_folder.h"
#include "platform/window/offscreen_window.h"
#include "shell/main_program.h"
#include "shell/program_folder.h"
#include "shell/shutdown.h"

namespace marionette::tool {

int RunShot(const ShotOptions& options) {
  bool written = false;
  const std::string folder = options.dir.empty() ? ProgramFolder(platform::ExecutableFolder()) : options.dir;
  auto window = std::make_unique<platform::OffscreenWindow>(
      platform::ParseKeyScript(options.keys), options.frame_ms, options.frames,
      [&](const platform::Picture& picture) {
        platform::WritePng(options.out, {picture.pixels.data(), picture.width, picture.height,
                                         picture.width, platform::PixelFormat::Rgb565});
        // Set only once WritePng has returned, so it never claims a picture whose writing threw.
        written = true;
        ShutDown();  // the picture is taken: the run ends here
      });
  const int status = RunProgram(std::move(window), folder);
  // Escape ends the program as it should, but before the frame: no picture.
  if (status == 0 && !written) {
    throw core::Error("the program ended before frame " + std::to_string(options.frames) + "; " + options.out +
                      " not written");
  }
  return status;
}

}  // namespace marionette::tool
