#pragma once
// Reads one ModelRecord from the first byte of a character file's contents.
#include <cstdint>
#include <span>
#include <string>

#include "model/model_records.h"

namespace marionette {

// The memory a record may take, counted list by list and text by text as
// they are made: kMemoryPerFileByte times the file's size, and never more than
// kMaxModelMemory. Ordinary files take one to three times their size; lists
// of empty tracks, the densest content, take fourteen.
constexpr std::uint64_t kMemoryPerFileByte = 8;
constexpr std::uint64_t kMaxModelMemory = std::uint64_t{256} << 20;

// `path` only names the file in errors. A file in another known format
// (core::KnownFormat) or shorter than an empty record is a FileError saying
// so. A file that ends early, a list with a
// dimension count other than 0 or 1, an element count that cannot fit in
// the bytes left, or a list or text that would take the record past its
// memory is a FileError naming the byte offset; nothing is allocated for a
// count before it has been checked against the bytes and the memory left.
void ReadModelRecord(std::span<const std::uint8_t> bytes, const std::string& path,
                     ModelRecord& model);

}  // namespace marionette
