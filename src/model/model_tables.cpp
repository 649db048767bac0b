#include "model/model_records.h"
#include "model/playback_state.h"

namespace marionette {

IndexedList<ModelRecord> Models(0, 2);
core::IndexedList<PlaybackState> PlayStates(0, 2);

}  // namespace marionette
