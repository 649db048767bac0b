#include "shell/program_folder.h"

#include <filesystem>

#include "shell/scene.h"

namespace marionette {

std::string ProgramFolder(const std::string& executable_folder) {
  const std::filesystem::path own(executable_folder);
  const std::filesystem::path installed = own.parent_path() / "share" / "marionette";
  std::error_code ignored;  // a folder that cannot be looked at is not the one
  if (!std::filesystem::exists(own / kCharacterFile, ignored) &&
      std::filesystem::exists(installed / kCharacterFile, ignored)) {
    return installed.string();
  }
  return own.string();
}

}  // namespace marionette
