#pragma once
// The `view` subcommand's command line.
#include <CLI/CLI.hpp>

namespace marionette::tool {

// Adds `view [FILE] [--dir DIR] [--anim N] [--size WxH]` to `app`; running it
// puts the viewer's exit status into `status`.
void AddView(CLI::App& app, int& status);

}  // namespace marionette::tool
