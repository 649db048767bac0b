#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace marionette::tool {

// Metres per model unit by default: our character, 300 units from sole to
// crown, stands 1.8 m tall.
inline constexpr double kDefaultMetresPerUnit = 0.006;

struct ExportOptions {
  std::string file;
  std::string out;
  std::string dir;                  // the body pictures; empty: the file's folder
  std::optional<std::int16_t> anim;  // none: every animation of the file
  float step = 1;                   // animation frames per sample
  double metres = kDefaultMetresPerUnit;
  bool pictures = true;
};

// Writes the character file as one binary glTF (.glb): the figure as the
// program draws it and each animation baked as the program plays it.
// A file `check` finds problems in is refused with check's lines on stderr.
// Returns the exit status.
int RunExport(const ExportOptions& options);

}  // namespace marionette::tool
