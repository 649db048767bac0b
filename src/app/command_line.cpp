#include "app/command_line.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace marionette {
namespace {

// Usage errors of every kind, CLI11's and ours, end in the same one line.
int UsageError(const CLI::App& app, const std::string& problem) {
  std::fprintf(stderr, "%s: %s (see %s --help)\n", app.get_name().c_str(), problem.c_str(),
               app.get_name().c_str());
  return 2;
}

std::string SubcommandNames(const CLI::App& app) {
  std::string names;
  for (const CLI::App* subcommand : app.get_subcommands({})) {
    names += (names.empty() ? "" : ", ") + subcommand->get_name();
  }
  return names;
}

}  // namespace

void AddVersionFlag(CLI::App& app) {
  app.set_version_flag("--version", app.get_name() + " " + MARIONETTE_VERSION);
}

int RunCommandLine(CLI::App& app, int argc, const char* const* argv, const std::function<int()>& run) {
  const bool has_subcommands = !app.get_subcommands({}).empty();
  // At most one is taken; an unknown word is then named as unexpected, as
  // CLI11's own "required" check would hide it behind a missing subcommand.
  if (has_subcommands) app.require_subcommand(0, 1);
  try {
    app.parse(argc, argv);
    if (has_subcommands && app.get_subcommands().empty()) {
      return UsageError(app, "a subcommand is required: " + SubcommandNames(app));
    }
    return run();
  } catch (const CLI::Success& request) {  // --help, --version
    return app.exit(request, std::cout, std::cerr);
  } catch (const CLI::ParseError& error) {
    return UsageError(app, error.what());
  } catch (const std::exception& error) {
    std::fflush(stdout);  // what the run printed comes before its failure
    std::fprintf(stderr, "%s: %s\n", app.get_name().c_str(), error.what());
    return 1;
  }
}

}  // namespace marionette
