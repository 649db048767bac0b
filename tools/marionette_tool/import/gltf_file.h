#pragma once
// The accessors the import takes its numbers from, and how it names a glTF
// file's nodes in messages.
#include <tiny_gltf.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/errors.h"
#include "render/render_settings.h"

namespace marionette::tool::import {

// Vertex numbers are 16-bit.
inline constexpr std::size_t kMostPartVertices = std::numeric_limits<std::int16_t>::max();
// No accessor the import can take holds more elements than the vertices of
// the most parts the program draws, nor do all the accessors read hold more
// numbers than this.
inline constexpr std::size_t kMostElements = kMaxDrawnBones * kMostPartVertices;
inline constexpr std::size_t kMostNumbers = std::size_t{1} << 25;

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

// Reads each accessor of a file once. Raises FileError naming the accessor
// when it does not exist, is sparse, is not of one of `types`
// (TINYGLTF_TYPE_...), reaches outside its buffer, holds more than
// kMostElements elements or a number that is not finite, or when the
// accessors read hold more than kMostNumbers numbers in all.
class Accessors {
 public:
  Accessors(const tinygltf::Model& model, const std::string& path) : model_(model), path_(path) {}

  const Elements& Read(int accessor, std::initializer_list<int> types);
  // A scalar accessor of unsigned integers.
  std::vector<std::uint32_t> Indices(int accessor);

 private:
  core::FileError Fault(int accessor, const std::string& cause) const;
  Elements Load(int accessor);

  const tinygltf::Model& model_;
  const std::string& path_;
  std::map<int, Elements> read_;
  std::size_t numbers_ = 0;
};

// The node's name in quotes, or its number when it has none, for messages.
std::string NodeName(const tinygltf::Model& model, int node);
// What the import refuses, or finds wrong, at a node: the file, the node, the cause.
core::FileError NodeError(const std::string& path, const tinygltf::Model& model, int node, const std::string& cause);

}  // namespace marionette::tool::import
