/*
 * Owns the model and playback slots that loading and animation share, and resets both lists
 * together.
 */
#include "model/model_tables.h"

namespace marionette {
namespace {

constexpr std::size_t kSlots = 2;

}  // namespace

IndexedList<ModelRecord> Models(0, kSlots);
core::IndexedList<PlaybackState> PlayStates(0, kSlots);

void ResetModelSlots() {
  Models.Redim(0, kSlots);
  PlayStates.Redim(0, kSlots);
}

}  // namespace marionette
