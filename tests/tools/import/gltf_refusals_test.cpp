// Files tinygltf or the JSON parser would refuse in their own words are
// refused in ours: one line naming the file and what is wrong with it, the
// glTF version where it is not 2.0, the buffer file that is missing.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>

#include "run_tool.h"
#include "temp_folder.h"

namespace marionette::testing {
namespace {

// A binary glTF of the JSON text, its header's length `extra` bytes more than written.
std::string Glb(const std::string& json, std::uint32_t version = 2, std::uint32_t extra = 0) {
  // A chunk's length must be a multiple of 4, and JSON is padded with spaces, which leave its
  // meaning alone.
  std::string padded = json;
  while (padded.size() % 4 != 0) padded += ' ';
  std::string glb = "glTF";
  // Writes the lowest byte first, as binary glTF is little-endian; the cast keeps just the low 8
  // bits of each shift.
  const auto word = [&](std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) glb += static_cast<char>(v >> shift);
  };
  word(version);
  // The total counts the 12-byte header and the chunk's 8-byte header as well. A text of 29 bytes
  // is padded to 32 and gives 52; with `extra` 8 the header claims 60.
  word(static_cast<std::uint32_t>(20 + padded.size()) + extra);
  word(static_cast<std::uint32_t>(padded.size()));
  glb += "JSON" + padded;
  return glb;
}

// Shared by two cases: one leaves x.bin out, the other writes it with 8 bytes instead of 12.
const std::string kBufferOf12 =
    R"({"asset": {"version": "2.0"}, "buffers": [{"uri": "x.bin", "byteLength": 12}]})";

// `says` is what follows the tool's name and the file's path in the message, without the line's
// end.
struct Broken {
  const char* name;
  std::string file;                            // figure.gltf or figure.glb
  std::string content;
  std::map<std::string, std::string> beside;  // other files by name
  std::string says;
};

class ImportOfBrokenFile : public ::testing::TestWithParam<Broken> {};

TEST_P(ImportOfBrokenFile, IsRefusedInOneLineOfOurWords) {
  const TempFolder folder;
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // tool starts. Binary mode keeps the bytes, and so the lengths in the messages, exact.
  std::ofstream(folder / GetParam().file, std::ios::binary) << GetParam().content;
  for (const auto& [name, content] : GetParam().beside) std::ofstream(folder / name, std::ios::binary) << content;
  const ToolRun run = RunTool(MARIONETTE_TOOL, {"import", folder / GetParam().file, "--out", folder / "out"});
  EXPECT_EQ(run.status, 1);
  // Equality with the whole error output also rules out a second line from a parser.
  EXPECT_EQ(run.errors, "marionette-tool: " + (folder / GetParam().file) + ": " + GetParam().says + "\n");
}

// Numbers in the messages follow from the contents. In the broken .glb the stray "meshes" starts
// at offset 29 of the text, and the 20 bytes of headers before it make that byte 49 of the file.
// The header cut short is built with an explicit length, as its last byte is a zero that would
// otherwise end the string.
INSTANTIATE_TEST_SUITE_P(
    Files, ImportOfBrokenFile,
    ::testing::Values(
        Broken{"gltf_1", "figure.gltf", R"({"asset": {"version": "1.0"}, "meshes": {"box": {}}})", {},
               "a glTF 1.0 file (version \"1.0\"); only glTF 2.0 can be imported"},
        Broken{"binary_gltf_1", "figure.glb", Glb(R"({"asset": {"version": "1.0"}})", 1), {},
               "a binary glTF 1.0 file; only glTF 2.0 can be imported"},
        Broken{"no_version", "figure.gltf", R"({"meshes": []})", {},
               "its \"asset\" names no glTF version; only glTF 2.0 can be imported"},
        Broken{"broken_json", "figure.gltf", R"({"asset": {"version": "2.0"}, "meshes": [)", {},
               "its JSON text ends before it is complete"},
        Broken{"broken_json_in_a_glb", "figure.glb", Glb(R"({"asset": {"version": "2.0"} "meshes": []})"), {},
               "its JSON text is broken at byte 49 (\"meshes\")"},
        Broken{"glb_longer_than_its_file", "figure.glb", Glb(R"({"asset": {"version": "2.0"}})", 2, 8), {},
               "its header says 60 bytes, but the file holds 52"},
        Broken{"glb_cut_in_its_header", "figure.glb", std::string("glTF\x02\x00", 6), {},
               "binary glTF cut short in its header (6 bytes)"},
        Broken{"missing_buffer_file", "figure.gltf", kBufferOf12, {}, "its buffer file \"x.bin\" cannot be found"},
        Broken{"buffer_file_of_another_size", "figure.gltf", kBufferOf12, {{"x.bin", "12345678"}},
               "its buffer file \"x.bin\" holds 8 bytes, not the 12 its buffer's byteLength says"},
        Broken{"accessor_without_its_type", "figure.gltf",
               R"({"asset": {"version": "2.0"}, "accessors": [{"count": 3, "type": "VEC3"}]})", {},
               "a \"componentType\" is missing or of the wrong kind where glTF 2.0 requires one"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace marionette::testing
