#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "gltf_axes.h"

namespace marionette::tool {

// The demo's own step at 60 Hz, in animation frames: a frame of 1/60 s is
// 25/60 of an animation frame (40 ms). Baked at it, each clip lasts the demo's cycle.
inline constexpr float kDemoStepAt60Hz = 25.0f / 60;

struct ExportOptions {
  std::string file;
  std::string out;
  std::string dir;                  // the body pictures; empty: the file's folder
  std::optional<std::int16_t> anim;  // none: every animation of the file
  float step = kDemoStepAt60Hz;     // animation frames per sample
  double metres = gltf::kDefaultMetresPerUnit;
  bool pictures = true;
};

// Writes the character file as one binary glTF (.glb): the figure as the
// program draws it and each animation baked as the program plays it.
// A file `check` finds problems in is refused with check's lines on stderr
// and exit status 1; otherwise returns 0 or raises the error met.
int RunExport(const ExportOptions& options);

}  // namespace marionette::tool
