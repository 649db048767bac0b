#include "check_command.h"

#include <cstdio>

#include "core/errors.h"
#include "model/load_model.h"
#include "shell/character_check.h"

namespace marionette::tool {

std::vector<std::string> FileProblems(const std::string& file) {
  try {
    return FindProblems(ReadModelFile(file));
  } catch (const core::FileError& error) {
    return {error.what()};
  }
}

int RunCheck(const std::string& file) {
  const std::vector<std::string> problems = FileProblems(file);
  for (const auto& problem : problems) std::printf("%s\n", problem.c_str());
  if (problems.empty()) std::printf("%s: no problems\n", file.c_str());
  return problems.empty() ? 0 : 1;
}

}  // namespace marionette::tool
