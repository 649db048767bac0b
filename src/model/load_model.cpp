#include "model/load_model.h"

#include "core/read_whole_file.h"
#include "model/model_reader.h"

namespace marionette {

PlaybackState LoadModel(const std::string& path, std::int16_t slot) {
  const auto bytes = core::ReadWholeFile(path);
  ModelRecord& model = Models[slot];
  model = ModelRecord{};
  ReadModelRecord(bytes, path, model);
  PlaybackState fresh;
  fresh.Model = slot;
  return fresh;
}

}  // namespace marionette
