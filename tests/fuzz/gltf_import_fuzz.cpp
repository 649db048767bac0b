// Arbitrary bytes as a .glb or .gltf, a file in a folder of its own, through
// the whole import into memory: a file it cannot take must be refused with a
// FileError (one line naming the file); any other exception and any
// sanitizer report are faults.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/errors.h"
#include "import_command.h"

namespace {

// One temporary folder for the run, removed at exit.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string name = (std::filesystem::temp_directory_path() / "gltf_import_fuzz.XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) std::abort();
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return std::filesystem::path(name);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marionette;
  const std::filesystem::path file = Folder() / "figure.gltf";
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0) std::abort();
  tool::ImportOptions options;
  options.file = file;
  std::vector<std::string> warnings;
  try {
    tool::ImportFile(options, warnings);
  } catch (const core::FileError&) {
  }
  return 0;
}
