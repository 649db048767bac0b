#pragma once
// What the viewer opens: a character file, or a glTF figure imported in
// memory by the import's own rules, its body pictures with it.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/character.h"
#include "platform/gdi/picture.h"

namespace marionette::tool {

struct FigureFile {
  Character character;  // as read: neither checked nor split
  // A glTF figure's body pictures, texture slots 1 to 3; none for a
  // character file, whose pictures are files in a folder.
  std::optional<std::array<platform::StdPicture, 3>> pictures;
  std::vector<std::string> warnings;  // the import's, one a line
};

// True for a file named *.glb or *.gltf, in any case.
bool IsGltfFile(const std::string& file);

// A glTF file as `marionette-tool import` makes it with its defaults (the
// file's second or only animation number 2), any other as a character file.
// Raises FileError in the loader's or the import's words.
FigureFile ReadFigure(const std::string& file);

}  // namespace marionette::tool
