#pragma once
// Why a library failed to write a file, in the system's words when it has
// them ("Is a directory", "No such file or directory"), else the library's.
#include <cerrno>
#include <cstring>
#include <string>

#include "core/errors.h"

namespace core {

// Runs `write`, which returns 0 on success as the SDL libraries do, and
// raises a FileError naming `path` when it fails; `library_error` gives the
// library's own message.
template <class Write, class LibraryError>
void WriteOrFail(const std::string& path, Write write, LibraryError library_error) {
  errno = 0;
  if (write() == 0) return;
  const int reason = errno;
  throw FileError(path, std::string("cannot be written: ") +
                            (reason != 0 ? std::strerror(reason) : library_error()));
}

}  // namespace core
