#pragma once
// The rigid parts of a glTF figure. A part is a node that turns (a scene root
// or a node an animation moves) with everything that hangs from it without
// turning on its own: the meshes of those nodes, and the vertices of a skin
// whose joint is one of them (each vertex hangs from one joint with weight 1).
// Nodes between parts that neither turn nor carry a mesh are folded into the
// parts below them.
#include <tiny_gltf.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "gltf_file.h"
#include "node_motion.h"

namespace marionette::tool::import {

// Farther than anything the character file's floats can place, metres.
inline constexpr double kFarthestPlace = 1e20;
// Within kFarthestPlace on every axis (so finite).
inline bool IsPlace(const glm::dvec3& p) {
  return std::abs(p.x) <= kFarthestPlace && std::abs(p.y) <= kFarthestPlace && std::abs(p.z) <= kFarthestPlace;
}

struct PartVertex {
  glm::dvec3 position{0};   // metres, in the part's frame at rest (see PartFrame)
  glm::dvec2 uv{0};         // in the picture's copy it is drawn from: (0, 0) the top left, (1, 1) the bottom right
  glm::dvec4 colour{1};     // vertex colour times the material's colour, linear, 0 to 1
  int image = -1;           // the glTF image of the base colour, -1 for none
};

struct Part {
  int node = 0;
  int parent = -1;  // the parent part, always lower than this one; -1 for a root part
  std::string label;
  std::vector<PartVertex> vertices;
  std::vector<std::array<std::uint32_t, 3>> triangles;  // counter-clockwise seen from outside
};

// A part's place in the world: its node's origin and turn without the node's
// own scale, which stays in the vertices.
struct PartFrame {
  glm::dvec3 origin{0};
  glm::dmat3 rotation{1};
};

// Parents first: in the order of the nodes' `marionette_bone` extras when
// every part has one, else depth first in the scene. Raises FileError with
// the node for what a rigid part cannot be: blended weights, morph targets,
// primitives that are not triangles, more than kMostPartVertices vertices;
// and for what the file does not have that it names: meshes, skins, joints,
// vertices, or scene nodes that are no roots.
std::vector<Part> FindParts(const tinygltf::Model& model, Accessors& accessors, const NodeMotion& motion,
                            const std::string& path);

// The node's frame: its parent's world matrix times its own translation and
// rotation (without its scale).
glm::dmat4 NodeFrame(const NodeMotion& motion, const std::vector<LocalTransform>& locals,
                     const std::vector<glm::dmat4>& worlds, int node);
// The frame's origin and its turn with any uniform scale divided out.
PartFrame FrameOf(const glm::dmat4& frame);

}  // namespace marionette::tool::import
