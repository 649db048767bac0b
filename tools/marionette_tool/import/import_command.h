#pragma once
// marionette-tool import: a glTF 2.0 figure of rigid parts as the program's
// character file and body pictures.
#include <string>

namespace marionette::tool {

// Metres per model unit unless --unit says otherwise: our character, 300
// units tall, is then 1.8 m.
inline constexpr double kDefaultImportMetres = 0.006;

struct ImportOptions {
  std::string file;  // .glb or .gltf
  std::string out;   // the folder for heros.ani and the three body pictures
  std::string play;  // the animation to make number 2; empty: the file's second (or only) one
  double metres = kDefaultImportMetres;
};

// Writes the files; a warning a line on stderr. Returns the exit status: 1
// with one line naming the cause and the node for what cannot be imported.
int RunImport(const ImportOptions& options);

}  // namespace marionette::tool
