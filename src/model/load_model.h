#pragma once
#include <cstdint>
#include <string>

#include "model/playback_state.h"

namespace marionette {

// Reads the character file at `path` into model slot `slot` (0 or 1) and
// returns a fresh playback state for that slot. A file that cannot be opened
// is a FileError; the slot is left empty then.
PlaybackState LoadModel(const std::string& path, std::int16_t slot);

}  // namespace marionette
