#pragma once
// The one place a file is read whole into memory.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/errors.h"

namespace core {

// Every byte of the file at `path`. A file that cannot be opened (missing, not
// permitted) or cannot be read (a directory) is a FileError naming it.
inline std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw FileError(path, "cannot be opened");
  std::vector<std::uint8_t> bytes;
  char chunk[1 << 16];
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + file.gcount());
  }
  if (file.bad()) throw FileError(path, "cannot be read");
  return bytes;
}

}  // namespace core
