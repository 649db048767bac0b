/*
 * Resolves Linux's /proc/self/exe link to the running program's path and drops the file name,
 * throwing if the link cannot be read.
 */
#include "platform/window/executable_folder.h"

#include <filesystem>
#include <system_error>

#include "core/errors.h"

namespace platform {

std::string ExecutableFolder() {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw core::PlatformError("ExecutableFolder", error.message());
  return executable.parent_path().string();
}

}  // namespace platform
