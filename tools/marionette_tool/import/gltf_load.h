#pragma once
// Reads a glTF 2.0 file (.glb or .gltf) with tinygltf, within bounds that no
// file can push the reading past: the file and the files it names, the JSON's
// size and depth, and the pictures' sizes.
#include <tiny_gltf.h>

#include <string>

namespace marionette::tool::import {

// Raises FileError naming the file and tinygltf's reason or the bound passed.
tinygltf::Model LoadGltf(const std::string& path);

}  // namespace marionette::tool::import
