/*
 * Turns the parsed options into a running viewer. RunView resets the program's state, settles the
 * character file, opens the window, and lets a Viewer run on it until it quits. Errors pass
 * through to the caller, while a ProgramEnd is translated into a core::Error or a plain 0
 * according to its status. ParseWindowSize serves the command line before any of this.
 */
#include "view/view_command.h"

#include <charconv>
#include <memory>

#include "core/errors.h"
#include "graphics/display_objects.h"
#include "platform/surface_size.h"
#include "platform/window/executable_folder.h"
#include "platform/window/window_factory.h"
#include "shell/program_folder.h"
#include "shell/scene.h"
#include "shell/shutdown.h"
#include "shell/start_run.h"

namespace marionette::tool {
namespace {

std::optional<int> Side(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so the end has to be checked too:
  // "720p" would otherwise pass as 720.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > platform::kMaxSurfaceSide) return std::nullopt;
  return value;
}

}  // namespace

std::optional<DisplaySize> ParseWindowSize(std::string_view text) {
  // The split is at the first x: "1280x720x2" leaves "720x2" for the height, which Side refuses,
  // as it does the empty width of "x720".
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto width = Side(text.substr(0, x)), height = Side(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return DisplaySize{*width, *height};
}

int RunView(ViewerOptions options) {
  // Released on every way out, after the window.
  const struct DisplayRelease {
    ~DisplayRelease() { ReleaseDisplayObjects(); }
  } release;
  try {
    ResetProgramState();
    if (options.file.empty()) options.file = ProgramFolder(platform::ExecutableFolder()) + "/" + kCharacterFile;
    // A size other than the one asked for comes as the window's first Resize.
    const std::unique_ptr<platform::Window> window =
        platform::OpenWindow(platform::WindowShape{.title = "marionette-tool view",
                                                   .full_screen = false,
                                                   .width = options.size.width,
                                                   .height = options.size.height,
                                                   .exact_size = options.size_given});
    // Declared after the window so that it is destroyed first, since it keeps a reference to the
    // window.
    Viewer viewer(*window, options);
    return viewer.Run();
  } catch (const ProgramEnd& end) {
    if (end.status != 0) throw core::Error(end.message);
    return 0;
  }
}

}  // namespace marionette::tool
