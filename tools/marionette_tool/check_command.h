#pragma once
// `check`: the program's own rules for a character file (shell/character_check.h).
#include <optional>
#include <string>
#include <vector>

#include "model/model_records.h"

namespace marionette::tool {

// A character file read once and held to the program's rules.
struct CheckedFile {
  std::optional<ModelRecord> model;   // none when the file cannot be read
  std::vector<std::string> problems;  // FindProblems', or the read's one line
};
CheckedFile CheckFile(const std::string& file);

// CheckFile's problems alone.
std::vector<std::string> FileProblems(const std::string& file);

// Reads FILE and prints its problems, one a line. Returns 0 when there are none.
int RunCheck(const std::string& file);

}  // namespace marionette::tool
