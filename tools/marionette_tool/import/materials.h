#pragma once
// What the import takes of a glTF material: its base colour, the picture of
// its base colour texture, and how the texture's coordinates are read
// (texture coordinate set, KHR_texture_transform, the sampler's wrap modes).
// The specular-glossiness extension's diffuse colour and texture stand in for
// the base colour; everything else of a material only changes the lighting,
// which the program's own drawing decides.
#include <tiny_gltf.h>

#include <glm/glm.hpp>

#include "texture_copies.h"

namespace marionette::tool::import {

struct Material {
  int image = -1;  // none when the material has no picture, or its picture could not be read
  int tex_coord = 0;
  glm::dvec4 factor{1};
  Repeats repeats;
  // KHR_texture_transform: the coordinates read are transform * (u, v, 1).
  glm::dmat3x2 transform{1};
  glm::dvec2 Uv(const glm::dvec2& uv) const { return transform * glm::dvec3(uv, 1); }
};

// A material that does not exist is white without a picture.
Material MaterialOf(const tinygltf::Model& model, int material);

// The texture that gives the material its base colour (or diffuse colour);
// -1 for none.
int BaseColourTexture(const tinygltf::Model& model, int material);

}  // namespace marionette::tool::import
