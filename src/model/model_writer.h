#pragma once
// Writes a ModelRecord in the character file format, for tests and for
// make-assets; the program itself never writes a character file.
#include <cstdint>
#include <string>
#include <vector>

#include "model/model_records.h"

namespace marionette {

std::vector<std::uint8_t> SerializeModel(const ModelRecord& model);
// Raises FileError when the file cannot be written.
void WriteModelFile(const ModelRecord& model, const std::string& path);

}  // namespace marionette
