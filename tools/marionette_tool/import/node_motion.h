#pragma once
// Where the nodes of a glTF file are at a moment of one of its animations:
// each node's local translation, rotation and scale, from its own values or
// its animation channels, and its world matrix through the node tree.
#include <tiny_gltf.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace marionette::tool::import {

struct LocalTransform {
  glm::dvec3 translation{0};
  glm::dquat rotation{1, 0, 0, 0};
  glm::dvec3 scale{1};
  glm::dmat4 Matrix() const;
};

// What the animations move of a node.
struct NodeChannels {
  bool translation = false, rotation = false, scale = false;
  bool Any() const { return translation || rotation || scale; }
};

class NodeMotion {
 public:
  NodeMotion(const tinygltf::Model& model, const std::string& path);

  int NodeCount() const { return static_cast<int>(rest_.size()); }
  // -1 for a node that hangs from the scene.
  int Parent(int node) const { return parents_[node]; }
  const NodeChannels& Channels(int node) const { return channels_[node]; }
  // The last key time of an animation, seconds.
  double Duration(int animation) const;

  // Local transforms at rest, or of `animation` at `seconds` (-1: at rest).
  std::vector<LocalTransform> Locals(int animation, double seconds) const;
  // World matrices of every node from their local transforms.
  std::vector<glm::dmat4> Worlds(const std::vector<LocalTransform>& locals) const;

 private:
  struct Sampler {
    int node = 0;
    std::string path;  // "translation", "rotation" or "scale"
    std::string interpolation;
    std::vector<double> times;
    std::vector<glm::dvec4> values;  // xyz or a quaternion's xyzw
  };
  static glm::dvec4 Sample(const Sampler& sampler, double seconds);

  std::vector<LocalTransform> rest_;
  std::vector<int> parents_;
  std::vector<int> order_;  // parents before their children
  std::vector<NodeChannels> channels_;
  std::vector<std::vector<Sampler>> animations_;
};

}  // namespace marionette::tool::import
