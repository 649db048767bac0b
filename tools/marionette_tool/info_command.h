#pragma once
#include <string>

namespace marionette::tool {

// Prints a readable summary of a character file. Returns 0; a file that
// cannot be loaded raises its error.
int RunInfo(const std::string& file);

}  // namespace marionette::tool
