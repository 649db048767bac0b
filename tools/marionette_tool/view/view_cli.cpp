/*
 * Declares the `view` subcommand on a CLI11 app. Parsing fills one shared ViewerOptions, and the
 * callback then hands a copy of it to RunView and stores the result.
 */
#include "view/view_cli.h"

#include <memory>
#include <string>

#include "view/view_command.h"

namespace marionette::tool {

void AddView(CLI::App& app, int& status) {
  // Filled while CLI11 parses, after this returns: the callback keeps it.
  const auto options = std::make_shared<ViewerOptions>();
  auto* view = app.add_subcommand("view", "show a character in a window: orbit, play, step, scrub");
  view->add_option("FILE", options->file, "character file (default: the demo's)");
  view->add_option("--dir", options->dir, "folder of the pictures (default: the file's)");
  view->add_option("--anim", options->anim, "animation number")->capture_default_str();
  view->add_option_function<std::string>(
      "--size",
      [options](const std::string& text) {
        const auto size = ParseWindowSize(text);
        // Throwing here makes a bad size a command-line error, raised before RunView opens a
        // window.
        if (!size) throw CLI::ValidationError("--size", "WxH, each from 1 to 4096: " + text);
        options->size = *size;
        options->size_given = true;
      },
      "WxH: the window's first size (default 1280x720, or less to fit the screen)");
  // `status` is captured by reference, so the caller's variable has to live until parsing is over.
  view->callback([options, &status] { status = RunView(*options); });
}

}  // namespace marionette::tool
