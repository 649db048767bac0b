/*
 * Loads a character file into a slot of Models and returns a state that is not yet playing and has
 * no pose; StartAnimation sizes the pose once the state is in PlayStates.
 */
#include "model/load_model.h"

#include <utility>

#include "core/read_whole_file.h"
#include "model/model_reader.h"

namespace marionette {

PlaybackState LoadModel(const std::string& path, std::int16_t slot) {
  return core::MakeFromFile(path, [&] {
    const auto bytes = core::ReadWholeFile(path, kMaxCharacterFileBytes);
    ModelRecord& model = Models[slot];
    model = ModelRecord{};
    ModelRecord read;  // into the slot only once it is read whole
    ReadModelRecord(bytes, path, read);
    model = std::move(read);
    PlaybackState fresh;
    fresh.Model = slot;
    return fresh;
  });
}

}  // namespace marionette
