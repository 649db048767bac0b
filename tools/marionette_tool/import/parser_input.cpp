/*
 * Patches a glTF file's JSON in memory so that tinygltf accepts it, and carries the rest of the
 * file over byte for byte. ForTheParser finds the JSON, which is the whole input or the first
 * chunk of a binary container, and lets two passes edit the parsed document. It writes the
 * document back with new lengths only when a pass reports a change. Every other way out returns
 * the input bytes as they came, and the passes skip entries of an unexpected shape.
 */
#include "parser_input.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <string>
#include <string_view>

namespace marionette::tool::import {
namespace {

using Json = nlohmann::json;

// One byte, zero, as a data uri.
constexpr const char* kOneByte = "data:application/octet-stream;base64,AA==";
// In bytes: magic, version and total length make up the file header, length and type the chunk
// header, four bytes each.
constexpr std::size_t kGlbHeader = 12, kChunkHeader = 8;

// Null for a missing key and for a value that is no object, so lookups can be chained. The pointer
// leads into the document itself.
const Json* Find(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// The JSON parser stores only integers without a minus sign as unsigned, so -1 and 1.0 both fail
// here. With a size of 3, 2 passes and 3 does not.
bool IsIndex(const Json* value, std::size_t size) {
  return value != nullptr && value->is_number_unsigned() && value->get<std::size_t>() < size;
}

// Gives the indices of each Draco-compressed primitive its compressed buffer view.
bool PointDracoIndices(Json& document) {
  // The key is looked for first because operator[] on a mutable object would insert a null member.
  Json* meshes = document.is_object() && document.contains("meshes") ? &document["meshes"] : nullptr;
  Json* accessors = document.is_object() && document.contains("accessors") ? &document["accessors"] : nullptr;
  if (meshes == nullptr || !meshes->is_array() || accessors == nullptr || !accessors->is_array()) return false;
  bool changed = false;
  for (const Json& mesh : *meshes) {
    const Json* primitives = Find(mesh, "primitives");
    if (primitives == nullptr || !primitives->is_array()) continue;
    for (const Json& primitive : *primitives) {
      const Json* extensions = Find(primitive, "extensions");
      const Json* draco = extensions == nullptr ? nullptr : Find(*extensions, "KHR_draco_mesh_compression");
      const Json* view = draco == nullptr ? nullptr : Find(*draco, "bufferView");
      const Json* indices = Find(primitive, "indices");
      if (view == nullptr || !IsIndex(indices, accessors->size())) continue;
      Json& accessor = (*accessors)[indices->get<std::size_t>()];
      // An accessor that has a view keeps it, so when primitives share one, the first to reach it
      // decides. The write goes into the accessors, which leaves the pointers into the meshes
      // valid.
      if (accessor.is_object() && !accessor.contains("bufferView")) {
        accessor["bufferView"] = *view;
        changed = true;
      }
    }
  }
  return changed;
}

// Gives each meshopt fallback buffer without a uri one byte of data.
bool FillFallbackBuffers(Json& document) {
  Json* buffers = document.is_object() && document.contains("buffers") ? &document["buffers"] : nullptr;
  if (buffers == nullptr || !buffers->is_array()) return false;
  bool changed = false;
  for (Json& buffer : *buffers) {
    const Json* extensions = Find(buffer, "extensions");
    const Json* meshopt = extensions == nullptr ? nullptr : Find(*extensions, "EXT_meshopt_compression");
    const Json* fallback = meshopt == nullptr ? nullptr : Find(*meshopt, "fallback");
    // Only a JSON true counts as the mark, and a buffer that names its own uri is left alone.
    if (fallback == nullptr || *fallback != true || buffer.contains("uri")) continue;
    buffer["uri"] = kOneByte;
    // The length has to agree with the single byte the uri decodes to; the length the file
    // declared is overwritten.
    buffer["byteLength"] = 1;
    changed = true;
  }
  return changed;
}

// Copied rather than cast, since the position need not be aligned. The caller must know that four
// bytes follow `at`. The container's words are little-endian and are taken in the machine's own
// order.
std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint32_t word = 0;
  std::memcpy(&word, bytes.data() + at, sizeof word);
  return word;
}

void PutWord(std::vector<std::uint8_t>& bytes, std::uint32_t word) {
  const auto* raw = reinterpret_cast<const std::uint8_t*>(&word);
  bytes.insert(bytes.end(), raw, raw + sizeof word);
}

}  // namespace

std::vector<std::uint8_t> ForTheParser(std::vector<std::uint8_t> bytes) {
  const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  std::size_t json_start = 0, json_end = bytes.size();
  if (binary) {
    // A container the parser would refuse is left for it to refuse.
    if (bytes.size() < kGlbHeader + kChunkHeader || Word(bytes, 8) != bytes.size()) return bytes;
    json_start = kGlbHeader + kChunkHeader;
    const std::size_t length = Word(bytes, kGlbHeader);
    // Subtracting from the size avoids a sum that could overflow. In a file of 100 bytes the JSON
    // chunk may hold at most 80.
    if (length > bytes.size() - json_start) return bytes;
    json_end = json_start + length;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()) + json_start, json_end - json_start);
  // A plain text search spares files that mention neither extension the cost of a parse and a
  // rewrite.
  if (text.find("KHR_draco_mesh_compression") == std::string_view::npos &&
      text.find("EXT_meshopt_compression") == std::string_view::npos) {
    return bytes;
  }
  Json document = Json::parse(bytes.begin() + static_cast<std::ptrdiff_t>(json_start),
                              bytes.begin() + static_cast<std::ptrdiff_t>(json_end), nullptr, false);
  // With exceptions turned off, a failed parse shows only as a discarded value.
  if (document.is_discarded()) return bytes;
  const bool indices = PointDracoIndices(document);
  // The fill stands first in the condition so that it runs even when the indices were already
  // changed; the other way round, short-circuiting would skip it.
  if (!FillFallbackBuffers(document) && !indices) return bytes;
  // The parse took only valid UTF-8, so nothing is replaced; the handler only
  // keeps the writing from raising.
  std::string json = document.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (!binary) return {json.begin(), json.end()};
  // Chunks end on a multiple of four bytes, and JSON is padded with spaces: 13 bytes get three
  // more, 16 get none.
  json.append((4 - json.size() % 4) % 4, ' ');
  std::vector<std::uint8_t> rewritten(bytes.begin(), bytes.begin() + 8);  // magic and version
  const std::size_t rest = bytes.size() - json_end;
  // The rest is whatever follows the JSON chunk, with its own chunk headers. JSON of 16 bytes and
  // a rest of 30 make 12 + 8 + 16 + 30 = 66.
  PutWord(rewritten, static_cast<std::uint32_t>(kGlbHeader + kChunkHeader + json.size() + rest));
  PutWord(rewritten, static_cast<std::uint32_t>(json.size()));
  PutWord(rewritten, Word(bytes, kGlbHeader + 4));  // the chunk's type
  rewritten.insert(rewritten.end(), json.begin(), json.end());
  rewritten.insert(rewritten.end(), bytes.begin() + static_cast<std::ptrdiff_t>(json_end), bytes.end());
  return rewritten;
}

}  // namespace marionette::tool::import
