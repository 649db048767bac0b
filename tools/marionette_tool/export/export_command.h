#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "gltf_axes.h"

namespace marionette::tool {

struct ExportOptions {
  std::string file;
  std::string out;
  std::string dir;                  // the body pictures; empty: the file's folder
  std::optional<std::int16_t> anim;  // none: every animation of the file
  float step = 1;                   // animation frames per sample
  double metres = gltf::kDefaultMetresPerUnit;
  bool pictures = true;
};

// Writes the character file as one binary glTF (.glb): the figure as the
// program draws it and each animation baked as the program plays it.
// A file `check` finds problems in is refused with check's lines on stderr
// and exit status 1; otherwise returns 0 or raises the error met.
int RunExport(const ExportOptions& options);

}  // namespace marionette::tool
