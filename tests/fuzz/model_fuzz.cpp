// Arbitrary bytes through the character file reader, then `check` against
// the program's own path: a file check accepts must run as the demo runs it,
// and one it refuses must make the program fail. A disagreement traps.
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/model_reader.h"
#include "program_run.h"
#include "shell/character_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marionette;
  ModelRecord model;
  try {
    ReadModelRecord(std::span(data, size), "fuzz.ani", model);
  } catch (const core::FileError&) {
    return 0;
  }
  const bool accepted = FindProblems(model).empty();
  if (accepted != testing::DemoRuns(model)) __builtin_trap();
  return 0;
}
