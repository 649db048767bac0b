#pragma once
// Compressed glTF files as tinygltf's parser can read them. The parser
// refuses a Draco-compressed primitive whose indices have no buffer view, as
// the extension has them, and a meshopt fallback buffer, which holds no data.
// The indices are given the compressed data's buffer view and each fallback
// buffer one byte of its own; the decoding (compressed_meshes.h) then puts
// the decoded data in their place.
#include <cstdint>
#include <vector>

namespace marionette::tool::import {

// The file's bytes, rewritten where it has such indices or buffers, else as
// they are. A file whose JSON cannot be read is handed back as it is, for the
// parser to refuse.
std::vector<std::uint8_t> ForTheParser(std::vector<std::uint8_t> bytes);

}  // namespace marionette::tool::import
