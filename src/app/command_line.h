#pragma once
// The command-line conventions every program shares: --help and --version
// print to stdout and exit 0, a usage error is one line on stderr and exit 2,
// an error that ends the run is one line on stderr and exit 1. This is the one
// place that prints them: a command returns its status or raises its error.
#include <CLI/CLI.hpp>

#include <functional>

namespace marionette {

// Adds --version to `app`, printing the project's version.
void AddVersionFlag(CLI::App& app);

// Parses the command line with `app`, whose subcommands' callbacks run once
// it is parsed, then returns what `run` returns. An app with subcommands
// takes exactly one of them; an exception from a callback or from `run` is a
// runtime failure.
int RunCommandLine(CLI::App& app, int argc, const char* const* argv, const std::function<int()>& run);

}  // namespace marionette
