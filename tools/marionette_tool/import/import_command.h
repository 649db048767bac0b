#pragma once
// marionette-tool import: a glTF 2.0 figure of rigid parts as the program's
// character file and body pictures.
#include <string>
#include <vector>

#include "gltf_axes.h"
#include "imported_character.h"

namespace marionette::tool {

struct ImportOptions {
  std::string file;  // .glb or .gltf
  std::string out;   // RunImport's folder for heros.ani and the three body pictures
  // The animation to make number 2, by name or by number from 1 in file
  // order; empty: the file's second (or only) one.
  std::string play;
  double metres = gltf::kDefaultMetresPerUnit;  // the export's, so the two are inverses
  // When above 0, the height the figure stands in the demo, metres of the
  // default unit's scale, instead of `metres`.
  double height = 0;
};

// The character and its body pictures, in memory, and the warnings into
// `warnings`; raises FileError naming the file (and the node) for what
// cannot be imported.
import::ImportedCharacter ImportFile(const ImportOptions& options, std::vector<std::string>& warnings);

// ImportFile, its files written into the options' folder, a warning a line
// on stderr. Returns the exit status 0; what cannot be imported raises
// ImportFile's error.
int RunImport(const ImportOptions& options);

}  // namespace marionette::tool
