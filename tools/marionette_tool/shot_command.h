#pragma once
#include <cstdint>
#include <string>

namespace marionette::tool {

struct ShotOptions {
  std::string dir;  // the program's files; empty: the tool's (ProgramFolder)
  std::int32_t frames = 1;
  std::int32_t frame_ms = 16;
  std::string keys;
  std::string out;
};

// Runs the whole program offscreen and writes the picture of frame `frames`,
// as flipped, to `out` (PNG). Returns the program's exit status; raises
// core::Error when the program ends before that frame (after Escape).
int RunShot(const ShotOptions& options);

}  // namespace marionette::tool
