#pragma once
#include <string>

namespace platform {

// The folder of the running executable; raises core::PlatformError when the
// system cannot tell.
std::string ExecutableFolder();

}  // namespace platform
