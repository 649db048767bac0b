#include "model/load_model.h"

#include <fstream>
#include <vector>

#include "model/model_reader.h"

namespace marionette {
namespace {

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw core::FileError(path, "cannot be opened");
  std::vector<std::uint8_t> bytes;
  char chunk[1 << 16];
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + file.gcount());
  }
  if (file.bad()) throw core::FileError(path, "cannot be read");
  return bytes;
}

}  // namespace

PlaybackState LoadModel(const std::string& path, std::int16_t slot) {
  const auto bytes = ReadWholeFile(path);
  ModelRecord& model = Models[slot];
  model = ModelRecord{};
  ReadModelRecord(bytes, path, model);
  PlaybackState fresh;
  fresh.Model = slot;
  return fresh;
}

}  // namespace marionette
