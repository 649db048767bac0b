/*
 * Reads a character file and gathers what is wrong with it as lines of text, so an unreadable file
 * and a broken rule reach the caller in the same form.
 */
#include "check_command.h"

#include <cstdio>

#include "core/errors.h"
#include "model/load_model.h"
#include "shell/character_check.h"

namespace marionette::tool {

CheckedFile CheckFile(const std::string& file) {
  CheckedFile checked;
  try {
    checked.model = ReadModelFile(file);
  } catch (const core::FileError& error) {
    // The model stays empty on this path, so callers must see an empty problem list before they
    // dereference it.
    checked.problems = {error.what()};
    return checked;
  }
  checked.problems = FindProblems(*checked.model);
  return checked;
}

std::vector<std::string> FileProblems(const std::string& file) { return CheckFile(file).problems; }

int RunCheck(const std::string& file) {
  const std::vector<std::string> problems = FileProblems(file);
  for (const auto& problem : problems) std::printf("%s\n", problem.c_str());
  if (problems.empty()) std::printf("%s: no problems\n", file.c_str());
  return problems.empty() ? 0 : 1;
}

}  // namespace marionette::tool
