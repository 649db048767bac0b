/*
 * Turns character files into records, either returned by value or placed in a slot of Models. Both
 * routes read the whole file under one size limit before parsing it.
 */
#include "model/load_model.h"

#include <utility>
#include <vector>

#include "core/read_whole_file.h"
#include "model/model_reader.h"

namespace marionette {
namespace {

ModelRecord Parsed(const std::vector<std::uint8_t>& bytes, const std::string& path) {
  ModelRecord read;
  ReadModelRecord(bytes, path, read);
  return read;
}

}  // namespace

ModelRecord ReadModelFile(const std::string& path) {
  return core::MakeFromFile(
      path, [&] { return Parsed(core::ReadWholeFile(path, kMaxCharacterFileBytes), path); });
}

Character LoadCharacter(const std::string& path) { return Character{ReadModelFile(path), {}, 0}; }

PlaybackState LoadModel(const std::string& path, std::int16_t slot) {
  return core::MakeFromFile(path, [&] {
    const auto bytes = core::ReadWholeFile(path, kMaxCharacterFileBytes);
    ModelRecord& model = Models[slot];
    // Emptied before parsing, so that a content fault leaves nothing of the previous figure;
    // Parsed fills a record of its own, so a half-read one never gets in.
    model = ModelRecord{};
    model = Parsed(bytes, path);  // into the slot only once it is read whole
    PlaybackState fresh;
    fresh.Model = slot;
    return fresh;
  });
}

}  // namespace marionette
