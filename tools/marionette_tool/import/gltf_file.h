#pragma once
// Reads a glTF 2.0 file (.glb or .gltf) with tinygltf, and the accessors the
// import takes its numbers from.
#include <tiny_gltf.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/errors.h"

namespace marionette::tool::import {

// Raises FileError naming the file and tinygltf's reason.
tinygltf::Model LoadGltf(const std::string& path);

// An accessor's elements as doubles, normalised integers mapped to 0..1 (or
// -1..1), `components` numbers per element.
struct Elements {
  int components = 0;
  std::vector<double> values;

  std::size_t Count() const { return components == 0 ? 0 : values.size() / components; }
  double At(std::size_t element, int component) const { return values[element * components + component]; }
  glm::dvec2 Vec2(std::size_t element) const { return {At(element, 0), At(element, 1)}; }
  glm::dvec3 Vec3(std::size_t element) const { return {At(element, 0), At(element, 1), At(element, 2)}; }
  // A missing fourth component reads as 1 (colours without alpha).
  glm::dvec4 Vec4(std::size_t element) const;
  glm::dmat4 Mat4(std::size_t element) const;  // column by column, as glTF stores it
};

// Raises FileError when the accessor's elements do not lie within its buffer.
Elements ReadElements(const tinygltf::Model& model, int accessor, const std::string& path);
std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& model, int accessor, const std::string& path);

// The node's name in quotes, or its number when it has none, for messages.
std::string NodeName(const tinygltf::Model& model, int node);
// What the import refuses, or finds wrong, at a node: the file, the node, the cause.
core::FileError NodeError(const std::string& path, const tinygltf::Model& model, int node, const std::string& cause);

}  // namespace marionette::tool::import
