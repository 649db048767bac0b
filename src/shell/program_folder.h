#pragma once
#include <string>

namespace marionette {

// The folder of the program's six files, for an executable in
// `executable_folder`: that folder itself when the character file is there
// (the build's bin/, or a copy of it), else ../share/marionette beside it
// when it is there (an installed copy, under any prefix), else the
// executable's folder, where the missing file is then reported.
std::string ProgramFolder(const std::string& executable_folder);

}  // namespace marionette
