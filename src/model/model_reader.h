#pragma once
// Reads one ModelRecord from the first byte of a character file's contents.
#include <cstdint>
#include <span>
#include <string>

#include "model/model_records.h"

namespace marionette {

// `path` only names the file in errors. A file that ends early, a list with a
// dimension count other than 0 or 1, or an element count that cannot fit in
// the bytes left is a FileError naming the byte offset; nothing is allocated
// for a count before it has been checked against the bytes left.
void ReadModelRecord(std::span<const std::uint8_t> bytes, const std::string& path,
                     ModelRecord& model);

}  // namespace marionette
