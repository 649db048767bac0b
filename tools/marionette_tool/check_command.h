#pragma once
// `check`: the program's own rules for a character file (shell/character_check.h).
#include <string>
#include <vector>

namespace marionette::tool {

// Reads FILE once and returns its problems: FindProblems', or the one line
// of a file that cannot be read.
std::vector<std::string> FileProblems(const std::string& file);

// Reads FILE and prints its problems, one a line. Returns 0 when there are none.
int RunCheck(const std::string& file);

}  // namespace marionette::tool
