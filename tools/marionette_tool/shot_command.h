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
// as flipped, to `out` (PNG). Returns the program's exit status; when the
// program ends before that frame (Escape: status 0) a line on stderr says so.
int RunShot(const ShotOptions& options);

}  // namespace marionette::tool
