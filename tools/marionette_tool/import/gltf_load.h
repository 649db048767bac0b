#pragma once
// Reads a glTF 2.0 file (.glb or .gltf) with tinygltf, within bounds that no
// file can push the reading past: the file and the files it names, the JSON's
// size and depth, and the pictures' sizes.
#include <tiny_gltf.h>

#include <string>
#include <vector>

namespace marionette::tool::import {

// The model, with the pictures its meshes show decoded (gltf_pictures.h),
// a warning for each that cannot be. Raises FileError naming the file and,
// in our words, what is wrong with it or the bound it passes.
tinygltf::Model LoadGltf(const std::string& path, std::vector<std::string>& warnings);

}  // namespace marionette::tool::import
