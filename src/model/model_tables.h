#pragma once
// The two model slots and the two playback slots, and their start of a run.
#include "model/model_records.h"
#include "model/playback_state.h"

namespace marionette {

// Both model slots empty models and both playback slots empty states.
void ResetModelSlots();

}  // namespace marionette
