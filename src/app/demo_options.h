#pragma once
#include <CLI/CLI.hpp>

#include <string>

namespace marionette {

struct DemoOptions {
  bool windowed = false;
  std::string data_dir;  // empty: the program's folder (ProgramFolder)
};

// The demo's options, and its keys and files in the --help text.
void AddDemoOptions(CLI::App& app, DemoOptions& options);

}  // namespace marionette
