/*
 * Turns a glTF scene into rigid parts in their rest pose. FindParts lists the scene's nodes
 * parents first and gives each an anchor: the nearest node, itself included, that is a root or is
 * animated. PartBuilder then moves every triangle into the rest frame of its anchor, cutting those
 * whose picture repeats, and collects them by anchor node. Vertices past the limit are merely
 * counted at that stage, so RefuseUnnumbered has to run before the pieces are used. Last, anchors
 * without geometry are kept or dropped, parents are linked, and the order is settled before
 * parents are numbered.
 */
#include "rigid_parts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <tuple>

#include "core/errors.h"
#include "gltf_file.h"
#include "materials.h"
#include "texture_copies.h"

namespace marionette::tool::import {
namespace {

// Weights below this are rounding, not a second joint.
constexpr double kWeightEpsilon = 1e-3;
// Twice the triangles of a closed surface through every vertex of the most
// parts; the vertices and indices gathered of all primitives, however many.
constexpr std::size_t kMostTriangles = 2 * kMostElements;
constexpr std::size_t kMostGathered = kMostNumbers;


// The scene's nodes depth first, each after its parent.
std::vector<int> SceneNodes(const tinygltf::Model& model, const NodeMotion& motion, const std::string& path) {
  std::vector<int> roots;
  const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
  // A scene number the model does not have, as in a file without scenes, falls back to every node
  // without a parent.
  if (scene < static_cast<int>(model.scenes.size())) {
    roots = model.scenes[scene].nodes;
  } else {
    for (int node = 0; node < motion.NodeCount(); ++node) {
      if (motion.Parent(node) < 0) roots.push_back(node);
    }
  }
  // FindParts reads the anchor of a node's parent, which is set only if the walk starts at true
  // roots; a scene node with a parent outside the walk would get no anchor.
  for (int root : roots) {
    if (root < 0 || root >= motion.NodeCount() || motion.Parent(root) >= 0) {
      throw core::FileError(path, "the scene's node " + std::to_string(root) + " is no root of the node tree");
    }
  }
  std::vector<int> order;
  std::vector<bool> seen(model.nodes.size(), false);
  // Pushed in reverse because the stack gives back the last one first: children 4, 5, 6 go on as
  // 6, 5, 4 and are visited as 4, 5, 6.
  std::vector<int> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    const int node = stack.back();
    stack.pop_back();
    if (seen[node]) throw NodeError(path, model, node, "the scene holds it twice; the node tree is not a tree");
    seen[node] = true;
    order.push_back(node);
    const std::vector<int>& children = model.nodes[node].children;
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  return order;
}

// Gathers the vertices and triangles of each turning node's part.
class PartBuilder {
 public:
  // Takes the rest pose once, so that all vertices are placed against the same matrices. `anchor`
  // is kept by reference: it must be filled before the first AddNode and outlive the builder.
  PartBuilder(const tinygltf::Model& model, Accessors& accessors, const NodeMotion& motion, const std::string& path,
              const std::vector<int>& anchor)
      : model_(model), accessors_(accessors), path_(path), anchor_(anchor), worlds_(motion.Worlds(motion.Locals(-1, 0))),
        frames_(model.nodes.size()) {
    const std::vector<LocalTransform> rest = motion.Locals(-1, 0);
    for (int node = 0; node < motion.NodeCount(); ++node) {
      frames_[node] = FrameOf(NodeFrame(motion, rest, worlds_, node));
    }
  }

  void AddNode(int node) {
    const tinygltf::Node& source = model_.nodes[node];
    if (source.mesh < 0) return;
    if (static_cast<std::size_t>(source.mesh) >= model_.meshes.size()) {
      throw NodeError(path_, model_, node, "its mesh " + std::to_string(source.mesh) + " does not exist");
    }
    // A mesh used by two nodes is gathered twice, since each node places it differently and may
    // belong to another part.
    for (const tinygltf::Primitive& primitive : model_.meshes[source.mesh].primitives) {
      AddPrimitive(node, primitive);
    }
  }

  // Raises FileError with the part's node and its true count for a part of
  // more vertices than can be numbered.
  void RefuseUnnumbered() const {
    // Call it after the last AddNode, or the count is not yet the true one. With 7 vertices turned
    // away the message gives the limit plus 7; of several such parts the lowest node number is
    // named.
    for (const auto& [part_node, count] : unnumbered_) {
      throw NodeError(path_, model_, part_node, std::to_string(kMostPartVertices + count) + " vertices in one part; at most " +
                                                    std::to_string(kMostPartVertices) + " can be numbered");
    }
  }

  std::map<int, Part>& Pieces() { return pieces_; }

 private:
  // The attribute's elements, none when the primitive does not have it.
  const Elements& Attribute(const tinygltf::Primitive& primitive, const std::string& name,
                            std::initializer_list<int> types) const {
    // Static, so that the reference returned for a missing attribute outlives the call; callers
    // see a count of 0.
    static const Elements kNone;
    const auto found = primitive.attributes.find(name);
    return found == primitive.attributes.end() ? kNone : accessors_.Read(found->second, types);
  }

  // The joint node each vertex hangs from, for a skinned mesh.
  std::vector<int> VertexJoints(int node, const tinygltf::Primitive& primitive, std::size_t count,
                                std::vector<glm::dmat4>& bind) const {
    // The numbers returned are places in skin.joints, not node numbers, and `bind` is filled in
    // the same order; AddPrimitive looks up both with them.
    const tinygltf::Skin& skin = SkinOf(node);
    static const Elements kNone;
    const Elements& inverse_bind =
        skin.inverseBindMatrices >= 0 ? accessors_.Read(skin.inverseBindMatrices, {TINYGLTF_TYPE_MAT4}) : kNone;
    // Surplus matrices are let through, while a skin with no matrices at all takes the identity
    // for each joint.
    if (skin.inverseBindMatrices >= 0 && inverse_bind.Count() < skin.joints.size()) {
      throw NodeError(path_, model_, node, "its skin has " + std::to_string(inverse_bind.Count()) +
                                               " inverse bind matrices for " + std::to_string(skin.joints.size()) + " joints");
    }
    for (std::size_t joint = 0; joint < skin.joints.size(); ++joint) {
      const glm::dmat4 ibm = joint < inverse_bind.Count() ? inverse_bind.Mat4(joint) : glm::dmat4(1);
      // The inverse bind matrix takes a vertex from the mesh into the joint's space, and the
      // joint's rest matrix from there into the world.
      bind.push_back(worlds_[skin.joints[joint]] * ibm);
    }
    std::vector<int> joints(count, -1);
    // A vertex may spread its joints over several sets of four, so the sets are read until one is
    // missing, and `joints` carries over from set to set to catch a second joint in a later one.
    for (int set = 0;; ++set) {
      const Elements& joint_numbers = Attribute(primitive, "JOINTS_" + std::to_string(set), {TINYGLTF_TYPE_VEC4});
      const Elements& weights = Attribute(primitive, "WEIGHTS_" + std::to_string(set), {TINYGLTF_TYPE_VEC4});
      if (joint_numbers.Count() == 0) break;
      if (joint_numbers.Count() < count || weights.Count() < count) {
        throw NodeError(path_, model_, node, "fewer joints or weights than vertices in a skinned mesh");
      }
      for (std::size_t v = 0; v < count; ++v) {
        for (int k = 0; k < weights.components; ++k) {
          // Skipped before the joint number is looked at, so an unused slot may hold any number.
          // Weights 0.9995 and 0.0005 count as one joint; 0.99 and 0.01 on two different joints
          // are refused below.
          if (weights.At(v, k) < kWeightEpsilon) continue;
          const double number = joint_numbers.At(v, k);
          // Tested as a double, before the cast to int, which is undefined for values out of
          // range; a NaN fails the comparison with its floor.
          if (number < 0 || number >= static_cast<double>(skin.joints.size()) || number != std::floor(number)) {
            throw NodeError(path_, model_, node, "vertex " + std::to_string(v) + " names a joint the skin does not have");
          }
          const int joint = static_cast<int>(number);
          // The same joint in two slots is no blend: 0.5 and 0.5 of joint 3 still hang from joint
          // 3 alone.
          if (joints[v] >= 0 && joints[v] != joint) {
            throw NodeError(path_, model_, node, "blended weights (soft skinning): vertex " + std::to_string(v) +
                                                     " hangs from more than one joint; only rigid parts can be imported");
          }
          joints[v] = joint;
        }
      }
    }
    for (std::size_t v = 0; v < count; ++v) {
      if (joints[v] < 0) throw NodeError(path_, model_, node, "vertex " + std::to_string(v) + " hangs from no joint");
    }
    return joints;
  }

  void AddPrimitive(int node, const tinygltf::Primitive& primitive) {
    if (!primitive.targets.empty()) throw NodeError(path_, model_, node, "morph targets; only rigid parts can be imported");
    // tinygltf leaves -1 for a mode that was not set, and glTF's default is triangles.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) {
      throw NodeError(path_, model_, node, "a primitive of points, lines, strips or fans; only triangle lists are imported");
    }
    // Comes before the coordinates are read, because the material decides which TEXCOORD set they
    // come from.
    const Material material = MaterialOf(model_, primitive.material);
    const Elements& positions = Attribute(primitive, "POSITION", {TINYGLTF_TYPE_VEC3});
    const Elements& uvs = Attribute(primitive, "TEXCOORD_" + std::to_string(material.tex_coord), {TINYGLTF_TYPE_VEC2});
    const Elements& colours = Attribute(primitive, "COLOR_0", {TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4});
    const std::size_t count = positions.Count();
    std::vector<std::uint32_t> indices =
        primitive.indices >= 0 ? accessors_.Indices(primitive.indices) : std::vector<std::uint32_t>();
    // Without indices the vertices form triangles in their stored order: 0, 1, 2, then 3, 4, 5.
    if (primitive.indices < 0) {
      for (std::uint32_t i = 0; i < count; ++i) indices.push_back(i);
    }
    const bool skinned = model_.nodes[node].skin >= 0;
    // A running sum over all nodes, so a small mesh used many times counts each time. A skinned
    // primitive adds its vertices too, for VertexJoints makes an entry for each; the check stands
    // before that call.
    gathered_ += indices.size() + (skinned ? count : 0);
    if (gathered_ > kMostGathered) {
      throw core::FileError(path_, "the meshes hold more than " + std::to_string(kMostGathered) +
                                       " vertices and indices in all; the import gathers at most that many");
    }
    std::vector<glm::dmat4> bind;
    const std::vector<int> joints = skinned ? VertexJoints(node, primitive, count, bind) : std::vector<int>();
    const tinygltf::Skin* skin = skinned ? &SkinOf(node) : nullptr;
    // The part belongs in the key because one skinned primitive can feed several parts, and the
    // copy because a vertex's coordinates depend on it. With a repeating picture, a vertex at u =
    // 1 becomes 1 for a triangle from 0 to 1, but 0 for its neighbour from 1 to 2, so it is stored
    // twice.
    std::map<std::tuple<int, std::uint32_t, Copy>, std::uint32_t> placed;  // (part node, vertex, copy) to its number
    // One or two indices left over at the end make no triangle: 7 indices give two.
    for (std::size_t first = 0; first + 2 < indices.size(); first += 3) {
      for (int corner = 0; corner < 3; ++corner) {
        // Must precede the lookups below, which index `joints` and the attributes with these
        // numbers.
        if (indices[first + corner] >= count) throw NodeError(path_, model_, node, "an index names no vertex");
      }
      // A skinned triangle goes with its first vertex's joint.
      const int carrier = skinned ? skin->joints[joints[indices[first]]] : node;
      // All three corners take the first vertex's matrix, even if the others name another joint.
      // The mesh node's own matrix plays no part for a skin, as glTF prescribes.
      const glm::dmat4 to_world = skinned ? bind[joints[indices[first]]] : worlds_[node];
      const int part_node = anchor_[carrier];
      // Anchors are set for the nodes of the scene alone; a skin may name a joint outside it,
      // which then still has -1.
      if (part_node < 0) throw NodeError(path_, model_, carrier, "a joint of a skin that the scene does not hold");
      std::array<PartVertex, 3> corners;
      for (int corner = 0; corner < 3; ++corner) {
        const std::uint32_t v = indices[first + corner];
        corners[corner] = Vertex(node, frames_[part_node], to_world, positions, uvs, colours, material, v);
      }
      const std::array<glm::dvec2, 3> corner_uvs{corners[0].uv, corners[1].uv, corners[2].uv};
      // Without a picture the coordinates draw nothing, so the triangle is taken as lying in one
      // copy and is not cut.
      const std::optional<Copy> copy =
          material.image < 0 ? Copy{} : OneCopy(corner_uvs, material.repeats);
      // Makes the part at its first triangle. A mesh without a whole triangle leaves no entry, and
      // FindParts then treats its node as one without a mesh.
      Part& part = pieces_[part_node];
      if (copy) {
        std::array<std::uint32_t, 3> triangle{};
        for (int corner = 0; corner < 3; ++corner) {
          // The number is the size before AddVertex appends, thus the new vertex's own place. In a
          // full part it names a vertex that is not kept, which RefuseUnnumbered stops before the
          // part is handed on.
          const auto [where, added] = placed.try_emplace({part_node, indices[first + corner], *copy},
                                                         static_cast<std::uint32_t>(part.vertices.size()));
          if (added) {
            corners[corner].uv = InCopy(corners[corner].uv, *copy, material.repeats);
            AddVertex(part, part_node, corners[corner]);
          }
          triangle[corner] = where->second;
        }
        AddTriangle(part, triangle);
        continue;
      }
      // Asked before cutting, since the work of cutting grows with the lines crossed and one
      // triangle with huge coordinates could keep it busy without end in sight.
      if (LinesCrossed(corner_uvs, material.repeats) > kMostPartVertices) {
        throw NodeError(path_, model_, node, "a triangle's picture repeats across more than " +
                                                 std::to_string(kMostPartVertices) + " copies; a part holds at most " +
                                                 std::to_string(kMostPartVertices) + " vertices");
      }
      CutTriangle(part, part_node, corners, material.repeats);
    }
  }

  // The vertex of the primitive numbered `v`, in the frame of its part.
  PartVertex Vertex(int node, const PartFrame& frame, const glm::dmat4& to_world, const Elements& positions,
                    const Elements& uvs, const Elements& colours, const Material& material, std::uint32_t v) const {
    const glm::dvec3 world = glm::dvec3(to_world * glm::dvec4(positions.Vec3(v), 1));
    PartVertex vertex;
    // The transpose undoes a pure rotation. With no turn and the origin at (0, 1, 0), a world
    // place of (0, 3, 0) becomes (0, 2, 0); any scale of the node is already in that distance.
    vertex.position = glm::transpose(frame.rotation) * (world - frame.origin);
    // A NaN fails every comparison in IsPlace, so it is refused here as well.
    if (!IsPlace(vertex.position)) {
      throw NodeError(path_, model_, node, "vertex " + std::to_string(v) + " lies beyond 1e20 metres or nowhere");
    }
    // A vertex without coordinates keeps (0, 0), and below, one without a colour counts as white,
    // leaving the material's factor.
    if (v < uvs.Count()) vertex.uv = material.Uv(uvs.Vec2(v));
    if (!std::isfinite(vertex.uv.x) || !std::isfinite(vertex.uv.y)) {
      throw NodeError(path_, model_, node, "vertex " + std::to_string(v) + "'s transformed texture coordinates are not finite");
    }
    vertex.colour = (v < colours.Count() ? colours.Vec4(v) : glm::dvec4(1)) * material.factor;
    vertex.image = material.image;
    return vertex;
  }

  // A triangle that crosses lines where its picture repeats, as pieces of
  // vertices of their own, each in one copy; every piece is drawn in the
  // colour the whole triangle would be (its first corner's: the device
  // shades flat).
  void CutTriangle(Part& part, int part_node, const std::array<PartVertex, 3>& corners, const Repeats& repeats) {
    std::array<CutCorner, 3> triangle;
    for (int corner = 0; corner < 3; ++corner) triangle[corner] = {corners[corner].position, corners[corner].uv};
    CutIntoCopies(triangle, repeats, [&](const std::vector<CutCorner>& piece) {
      const auto first = static_cast<std::uint32_t>(part.vertices.size());
      for (const CutCorner& corner : piece) {
        // Starting from the first corner gives every piece that corner's colour and image; place
        // and coordinates are then replaced by the cut ones.
        PartVertex vertex = corners[0];
        vertex.position = corner.position;
        vertex.uv = corner.uv;
        AddVertex(part, part_node, vertex);
      }
      // A fan from the first corner, which fits because the pieces are convex and which keeps the
      // winding: four corners give (0, 1, 2) and (0, 2, 3), counted from `first`.
      for (std::uint32_t k = 1; k + 1 < piece.size(); ++k) AddTriangle(part, {first, first + k, first + k + 1});
    });
  }

  // A vertex past those that can be numbered is counted for the refusal, not kept.
  void AddVertex(Part& part, int part_node, const PartVertex& vertex) {
    // Going on without storing bounds the part's memory while the refusal can still report the
    // full count.
    if (part.vertices.size() == kMostPartVertices) {
      ++unnumbered_[part_node];
      return;
    }
    part.vertices.push_back(vertex);
  }

  void AddTriangle(Part& part, const std::array<std::uint32_t, 3>& triangle) {
    // Counted over all parts, and for each piece of a cut triangle, so cutting cannot outgrow the
    // limit either.
    if (++triangles_ > kMostTriangles) {
      throw core::FileError(path_, "more than " + std::to_string(kMostTriangles) + " triangles; the import takes at most that many");
    }
    part.triangles.push_back(triangle);
  }

  // Expects a node whose skin is not negative. Checking the joints here lets callers index nodes,
  // matrices and anchors with them unchecked.
  const tinygltf::Skin& SkinOf(int node) const {
    const int skin = model_.nodes[node].skin;
    if (static_cast<std::size_t>(skin) >= model_.skins.size()) {
      throw NodeError(path_, model_, node, "its skin " + std::to_string(skin) + " does not exist");
    }
    for (int joint : model_.skins[skin].joints) {
      if (joint < 0 || static_cast<std::size_t>(joint) >= model_.nodes.size()) {
        throw NodeError(path_, model_, node, "its skin's joint " + std::to_string(joint) + " is no node");
      }
    }
    return model_.skins[skin];
  }

  const tinygltf::Model& model_;
  Accessors& accessors_;
  const std::string& path_;
  const std::vector<int>& anchor_;
  std::size_t triangles_ = 0, gathered_ = 0;
  std::vector<glm::dmat4> worlds_;
  std::vector<PartFrame> frames_;
  std::map<int, Part> pieces_;  // by part node
  std::map<int, std::size_t> unnumbered_;  // vertices past kMostPartVertices, by part node
};

// The bone number the export wrote on the node, or -1.
int ExportedBone(const tinygltf::Model& model, int node) {
  const tinygltf::Value& extras = model.nodes[node].extras;
  if (!extras.IsObject() || !extras.Has("marionette_bone")) return -1;
  const tinygltf::Value& bone = extras.Get("marionette_bone");
  if (bone.IsInt()) return bone.Get<int>();
  // A number written as 3.0 is not an int to tinygltf but still means bone 3; the range is tested
  // before the cast, and fractions are cut off.
  const double number = bone.IsNumber() ? bone.GetNumberAsDouble() : -1;
  return number >= 0 && number <= std::numeric_limits<int>::max() ? static_cast<int>(number) : -1;
}

// Parts in the exported bone order when every part has a distinct number and
// every parent comes before its child; else as given (depth first).
void OrderByExportedBones(const tinygltf::Model& model, std::vector<int>& part_nodes, const std::vector<int>& parent_node) {
  std::map<int, int> by_bone;
  for (int node : part_nodes) {
    const int bone = ExportedBone(model, node);
    // A missing, negative or repeated number gives up the whole reordering; `part_nodes` is
    // untouched until the last line, so the depth-first order stands.
    if (bone < 0 || !by_bone.emplace(bone, node).second) return;
  }
  std::vector<int> ordered;
  // The map runs in rising bone number, and gaps do not matter: 7, 2, 5 become 2, 5, 7. If bone 2
  // hung from bone 5, its parent would not be listed yet and the old order would stay.
  for (const auto& [bone, node] : by_bone) {
    if (parent_node[node] >= 0 && std::find(ordered.begin(), ordered.end(), parent_node[node]) == ordered.end()) return;
    ordered.push_back(node);
  }
  part_nodes = ordered;
}

}  // namespace

glm::dmat4 NodeFrame(const NodeMotion& motion, const std::vector<LocalTransform>& locals,
                     const std::vector<glm::dmat4>& worlds, int node) {
  // Works on a copy, so `locals` keeps its scale. The parent's scale stays in the result, because
  // it moves this node's origin.
  LocalTransform unscaled = locals[node];
  unscaled.scale = glm::dvec3(1);
  const int parent = motion.Parent(node);
  return parent < 0 ? unscaled.Matrix() : worlds[parent] * unscaled.Matrix();
}

PartFrame FrameOf(const glm::dmat4& frame) {
  glm::dmat3 rotation(frame);
  // A uniform scale s multiplies the determinant by s cubed: scale 2 gives 8, whose cube root is
  // 2. The absolute value leaves a mirrored frame mirrored, and a scale of 0 is not divided by.
  const double scale = std::cbrt(std::abs(glm::determinant(rotation)));
  if (scale > 0) rotation /= scale;
  return {glm::dvec3(frame[3]), rotation};
}

std::vector<Part> FindParts(const tinygltf::Model& model, Accessors& accessors, const NodeMotion& motion,
                            const std::string& path) {
  const std::vector<int> order = SceneNodes(model, motion, path);
  std::vector<int> anchor(model.nodes.size(), -1);
  for (int node : order) {
    const int parent = motion.Parent(node);
    // Relies on parents coming first in `order`. With a still root A, a still B under it, an
    // animated C under B and a still D under C, the anchors are A, A, C, C.
    anchor[node] = parent < 0 || motion.Channels(node).Any() ? node : anchor[parent];
  }
  PartBuilder builder(model, accessors, motion, path, anchor);
  for (int node : order) builder.AddNode(node);
  builder.RefuseUnnumbered();
  std::map<int, Part>& pieces = builder.Pieces();

  // A turning node without a mesh is kept when a part hangs below it, for
  // its children's joints turn with it.
  std::vector<bool> below(model.nodes.size(), false), kept(model.nodes.size(), false);
  // Backwards, so that children are settled before their parents and `below` is complete when a
  // node's turn comes.
  for (auto node = order.rbegin(); node != order.rend(); ++node) {
    if (anchor[*node] != *node) continue;
    // A still root without geometry is not kept even with parts below it, as it adds no turn of
    // its own.
    kept[*node] = pieces.count(*node) > 0 || (motion.Channels(*node).Any() && below[*node]);
    const int parent = motion.Parent(*node);
    if (parent >= 0 && (kept[*node] || below[*node])) below[anchor[parent]] = true;
  }
  std::vector<int> part_nodes, parent_node(model.nodes.size(), -1);
  for (int node : order) {
    if (!kept[node]) continue;
    part_nodes.push_back(node);
    // An animated anchor above a kept part is itself kept, so the climb passes over nothing but a
    // still root without geometry; the part then has no parent and becomes a root part.
    for (int up = motion.Parent(node); up >= 0; up = motion.Parent(up)) {
      if (kept[anchor[up]]) {
        parent_node[node] = anchor[up];
        break;
      }
    }
  }
  // Has to come after the parents are known, which it checks, and before the loop below, which
  // turns parent nodes into positions in the final order.
  OrderByExportedBones(model, part_nodes, parent_node);
  std::vector<Part> parts;
  for (int node : part_nodes) {
    // For a kept node without geometry the lookup makes an empty part, which stays in the list as
    // a joint for its children.
    Part part = std::move(pieces[node]);
    part.node = node;
    part.label = model.nodes[node].name;
    // A parent node of -1 is not in the list, so the search ends at the end and the part gets
    // parent -1.
    const auto parent = std::find(part_nodes.begin(), part_nodes.end(), parent_node[node]);
    part.parent = parent == part_nodes.end() ? -1 : static_cast<int>(parent - part_nodes.begin());
    parts.push_back(std::move(part));
  }
  return parts;
}

}  // namespace marionette::tool::import
