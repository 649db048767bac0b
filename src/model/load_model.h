#pragma once
#include <cstdint>
#include <string>

#include "model/playback_state.h"

namespace marionette {

// Reads the character file at `path` into model slot `slot` (0 or 1) and
// returns a fresh playback state for that slot. The file is read first: one
// that cannot be opened or read is a FileError and leaves the slot as it was.
// Then the slot is emptied and the record parsed; a content fault is a
// FileError naming the byte and leaves the slot empty.
PlaybackState LoadModel(const std::string& path, std::int16_t slot);

}  // namespace marionette
