#include "gltf_refusals.h"

#include <array>
#include <filesystem>
#include <functional>
#include <regex>

namespace marionette::tool::import {
namespace {

struct Rewording {
  std::regex pattern;
  std::function<std::string(const std::smatch&)> words;
};

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The part a message names as tinygltf writes it, "accessor[3]", as ours: "accessor 3".
std::string Part(const std::smatch& match, int kind, int number) {
  return match[kind].str() + " " + match[number].str();
}

const std::array<Rewording, 14>& Rewordings() {
  static const std::array<Rewording, 14> table = {{
      {std::regex("File not found : (.*)"),
       [](const std::smatch& m) { return "its buffer file \"" + m[1].str() + "\" cannot be found"; }},
      // Our own reason, given by the file reading we hand tinygltf.
      {std::regex("File read error : .*? : (.*)"), [](const std::smatch& m) { return m[1].str(); }},
      {std::regex("File is empty : (.*)"),
       [](const std::smatch& m) { return "its buffer file \"" + FileName(m[1].str()) + "\" is empty"; }},
      {std::regex("File size mismatch : (.*), requestedBytes (\\d+), but got (\\d+)"),
       [](const std::smatch& m) {
         return "its buffer file \"" + FileName(m[1].str()) + "\" holds " + m[3].str() + " bytes, not the " +
                m[2].str() + " its buffer's byteLength says";
       }},
      {std::regex("\"(\\w+)\" object not found"),
       [](const std::smatch& m) { return "it has no \"" + m[1].str() + "\", which every glTF 2.0 file has"; }},
      {std::regex("`(\\w+)' does not contain an JSON object"),
       [](const std::smatch& m) { return "its \"" + m[1].str() + "\" holds something other than objects"; }},
      {std::regex("'uri' is missing from non binary glTF file buffer"),
       [](const std::smatch&) { return std::string("a buffer without a uri in a .gltf file, which has no binary chunk"); }},
      {std::regex("Invalid binary data in `Buffer', or GLB with empty BIN chunk"),
       [](const std::smatch&) { return std::string("a buffer without a uri is larger than the binary chunk"); }},
      {std::regex("Failed to decode 'uri'.*(image|buffer|Buffer)"),
       [](const std::smatch& m) { return "a data uri of " + std::string(m[1].str() == "image" ? "an image" : "a buffer") + " is not valid base64"; }},
      {std::regex("primitive indices accessor out of bounds"),
       [](const std::smatch&) { return std::string("a primitive's indices name an accessor that does not exist"); }},
      {std::regex("(accessor)\\[(\\d+)\\] invalid bufferView"),
       [](const std::smatch& m) { return Part(m, 1, 2) + " (a primitive's indices) has no buffer view holding its data"; }},
      {std::regex("(image)\\[(\\d+)\\] (?:bufferView|buffer) \"(-?\\d+)\" not found"),
       [](const std::smatch& m) { return Part(m, 1, 2) + " names buffer view " + m[3].str() + ", which does not exist or lies in no buffer"; }},
      {std::regex("(?:Neither|Only one).*for image\\[(\\d+)\\]"),
       [](const std::smatch& m) { return "image " + m[1].str() + " must have either a uri or a buffer view, and not both"; }},
      {std::regex("'(\\w+)' (?:property|value) (?:is missing|is not)"),
       [](const std::smatch& m) { return "a \"" + m[1].str() + "\" is missing or of the wrong kind where glTF 2.0 requires one"; }},
  }};
  return table;
}

}  // namespace

std::string InOurWords(const std::string& error) {
  const std::string first = error.substr(0, error.find('\n'));
  for (const Rewording& rewording : Rewordings()) {
    std::smatch match;
    if (std::regex_search(first, match, rewording.pattern)) return rewording.words(match);
  }
  return "not a glTF 2.0 file the import can read: its JSON does not hold what glTF 2.0 requires";
}

}  // namespace marionette::tool::import
