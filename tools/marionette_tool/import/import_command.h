#pragma once
// marionette-tool import: a glTF 2.0 figure of rigid parts as the program's
// character file and body pictures.
#include <string>
#include <vector>

#include "gltf_axes.h"

namespace marionette::tool {

struct ImportOptions {
  std::string file;  // .glb or .gltf
  std::string out;   // the folder for heros.ani and the three body pictures
  std::string play;  // the animation to make number 2; empty: the file's second (or only) one
  double metres = gltf::kDefaultMetresPerUnit;
};

// Writes the files, and the warnings into `warnings`; raises FileError naming
// the file (and the node) for what cannot be imported.
void ImportFile(const ImportOptions& options, std::vector<std::string>& warnings);

// ImportFile, a warning a line on stderr. Returns the exit status 0; what
// cannot be imported raises ImportFile's error.
int RunImport(const ImportOptions& options);

}  // namespace marionette::tool
