#pragma once
// The glTF document of a character as the program draws and plays it.
#include <tiny_gltf.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "clip_bake.h"
#include "model/model_records.h"
#include "shell/scene.h"

namespace marionette::tool::gltf {

struct Picture {
  std::string name;               // the picture file's name
  std::vector<std::uint8_t> png;  // its pixels as a PNG file
};

struct Clip {
  std::int16_t anim = 0;
  BakedClip baked;
};

struct Content {
  const ModelRecord* model = nullptr;  // as drawn: meshes 1 and 2 split
  // By texture slot; an empty slot's parts are untextured.
  std::array<std::optional<Picture>, kBodyPictures.size()> pictures;
  std::vector<Clip> clips;  // at least one; the first one's first pose is the rest pose
  double metres = 0;        // per model unit
};

// A label of the character file (single-byte text, read as Latin-1) in UTF-8.
std::string Utf8Label(const std::string& label);

// Raises core::Error for a model without bones, or with a bone whose parents
// form a loop, which glTF's node tree cannot hold.
void RequireNodeTree(const ModelRecord& model);

// Nodes, meshes, materials, pictures and animations of a model that has a
// node tree.
tinygltf::Model BuildDocument(const Content& content);

}  // namespace marionette::tool::gltf
