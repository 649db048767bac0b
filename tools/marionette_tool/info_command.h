#pragma once
#include <string>

namespace marionette::tool {

// Prints a readable summary of a character file. Returns the exit status.
int RunInfo(const std::string& file);

}  // namespace marionette::tool
