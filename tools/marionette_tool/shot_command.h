#pragma once
#include <cstdint>
#include <string>

namespace marionette::tool {

struct ShotOptions {
  std::string dir;  // the program's files; empty: the tool's own folder
  std::int32_t frames = 1;
  std::int32_t frame_ms = 16;
  std::string keys;
  std::string out;
};

// Runs the whole program offscreen and writes the picture of frame `frames`,
// as flipped, to `out` (PNG). Returns the exit status: the program's own when
// it ends before that frame, with a line on stderr.
int RunShot(const ShotOptions& options);

}  // namespace marionette::tool
