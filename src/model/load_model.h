#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/character.h"
#include "model/playback_state.h"

namespace marionette {

// The largest character file read. Our figure's file is some 40 KB; this
// leaves room for two million vertices.
constexpr std::size_t kMaxCharacterFileBytes = std::size_t{64} << 20;

// The character file at `path`, read once into a record of its own. A file
// that cannot be opened or read, that is no regular file or larger than
// kMaxCharacterFileBytes, a content fault (naming the byte) and running out
// of memory are each a FileError naming the file.
ModelRecord ReadModelFile(const std::string& path);

// A character of the file at `path` (ReadModelFile): a fresh playback state,
// render mode 0.
Character LoadCharacter(const std::string& path);

// Reads the character file at `path` into model slot `slot` (0 or 1) and
// returns a fresh playback state for that slot. The file is read first: one
// that cannot be opened or read, that is no regular file or larger than
// kMaxCharacterFileBytes is a FileError and leaves the slot as it was.
// Then the slot is emptied and the record parsed; a content fault is a
// FileError naming the byte and leaves the slot empty. Running out of memory
// is a FileError naming the file.
PlaybackState LoadModel(const std::string& path, std::int16_t slot);

}  // namespace marionette
