/*
 * Turns the error text tinygltf gives for a failed load into one message in the import's own
 * wording. Only the first line counts, and it is compared with known phrases from top to bottom,
 * the first match deciding. Names and numbers worth keeping are cut out of the line by the marks
 * around them. Text that matches nothing gets a general message, so the parser's own wording is
 * not passed on.
 */
#include "gltf_refusals.h"

#include <filesystem>
#include <string_view>

namespace marionette::tool::import {
namespace {

using namespace std::string_view_literals;

std::string FileName(std::string_view path) { return std::filesystem::path(path).filename().string(); }

bool Has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The text between `open` (its first place from `from`) and the next `close`; empty when there is none.
std::string_view Between(std::string_view text, std::string_view open, std::string_view close, std::size_t from = 0) {
  // The search for `close` starts after `open`, so both may be the same mark: in "asset" with its
  // quotes, the opening one is at 0 and the closing one at 6, which leaves the five letters
  // between. The result points into `text`.
  const std::size_t start = text.find(open, from);
  if (start == std::string_view::npos) return {};
  const std::size_t end = text.find(close, start + open.size());
  return end == std::string_view::npos ? std::string_view{} : text.substr(start + open.size(), end - start - open.size());
}

// tinygltf names an element "image[3]": ours is "image 3".
std::string Element(std::string_view text, std::string_view kind) {
  return std::string(kind) + " " + std::string(Between(text, std::string(kind) + "[", "]"));
}

std::string Quoted(std::string_view text) {
  // Parentheses matter here: with braces the 1 would be taken as a character of its own instead of
  // a count.
  std::string quoted(1, '"');
  quoted.append(text);
  quoted.push_back('"');
  return quoted;
}

}  // namespace

std::string InOurWords(const std::string& error) {
  // Without a line break find gives npos, and substr then takes the whole text.
  const std::string_view line = std::string_view(error).substr(0, error.find('\n'));
  if (line.starts_with("File not found : ")) {
    return "its buffer file " + Quoted(line.substr("File not found : "sv.size())) + " cannot be found";
  }
  if (line.starts_with("File read error : ")) {  // our own reason, from the file reading we hand tinygltf
    // The search skips the prefix, which has a " : " of its own, and finds the one between the
    // file's name and the reason. Without a second one the line goes on to the tests below.
    const std::size_t ours = line.find(" : ", "File read error : "sv.size());
    if (ours != std::string_view::npos) return std::string(line.substr(ours + 3));
  }
  if (line.starts_with("File is empty : ")) {
    return "its buffer file " + Quoted(FileName(line.substr("File is empty : "sv.size()))) + " is empty";
  }
  if (line.starts_with("File size mismatch : ")) {
    // From "File size mismatch : d/a.bin, requestedBytes 100, but got 60" come the name a.bin, the
    // 60 bytes held and the 100 expected.
    const std::string_view path = Between(line, "File size mismatch : ", ", requestedBytes ");
    const std::size_t got = line.find("but got ");
    const std::string_view size = got == std::string_view::npos ? "another number of"sv : line.substr(got + 8);
    return "its buffer file " + Quoted(FileName(path)) + " holds " + std::string(size) + " bytes, not the " +
           std::string(Between(line, "requestedBytes ", ",")) + " its buffer's byteLength says";
  }
  if (Has(line, "\" object not found")) {
    return "it has no " + Quoted(Between(line, "\"", "\"")) + ", which every glTF 2.0 file has";
  }
  if (Has(line, "' does not contain an JSON object")) {
    return "its " + Quoted(Between(line, "`", "'")) + " holds something other than objects";
  }
  if (Has(line, "'uri' is missing from non binary glTF file buffer")) {
    return "a buffer without a uri in a .gltf file, which has no binary chunk";
  }
  if (Has(line, "Invalid binary data in `Buffer'")) return "a buffer without a uri is larger than the binary chunk";
  if (Has(line, "Failed to decode 'uri'")) {
    // The same phrase serves images and buffers; only an image's carries its number in brackets.
    return Has(line, "image[") ? Element(line, "image") + ": its data uri is not valid base64"
                               : "a buffer's data uri is not valid base64";
  }
  if (Has(line, "primitive indices accessor out of bounds")) return "a primitive's indices name an accessor that does not exist";
  if (Has(line, "] invalid bufferView")) {
    return Element(line, "accessor") + " (a primitive's indices) has no buffer view holding its data";
  }
  if (line.starts_with("image[") && Has(line, "\" not found in the scene")) {
    return Element(line, "image") + " names a buffer view that does not exist or lies in no buffer";
  }
  if ((line.starts_with("Neither") || line.starts_with("Only one")) && Has(line, "image[")) {
    return Element(line, "image") + " must have either a uri or a buffer view, and not both";
  }
  // Tested after the more particular phrases because it fits a whole family of complaints, of
  // which only the property's name is kept.
  if (line.starts_with("'") && (Has(line, "' property is ") || Has(line, "' value is not"))) {
    return "a " + Quoted(Between(line, "'", "'")) + " is missing or of the wrong kind where glTF 2.0 requires one";
  }
  return "not a glTF 2.0 file the import can read: its JSON does not hold what glTF 2.0 requires";
}

}  // namespace marionette::tool::import
