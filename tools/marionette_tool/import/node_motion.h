#pragma once
// Where the nodes of a glTF file are at a moment of one of its animations:
// each node's local translation, rotation and scale, from its own values or
// its animation channels, and its world matrix through the node tree.
#include <tiny_gltf.h>

#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "gltf_file.h"

namespace marionette::tool::import {

// Far more nodes than a figure of the most parts needs, and few enough that
// sampling every node at every frame stays quick.
inline constexpr std::size_t kMostNodes = 1024;
// Key times lie within 0 and the longest animation a character file can
// number in frames (32767 at 25 a second).
inline constexpr double kLongestAnimation = 1310;
// Channels in all animations: many more than a figure's parts have paths.
inline constexpr std::size_t kMostChannels = 16384;
// A quaternion shorter than this is no turn.
inline constexpr double kShortestTurn = 1e-6;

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
  // Raises FileError for a node tree that is not a tree, a node's transform
  // that is not finite, and channels or samplers that name what the file does
  // not have, hold keys that are no turn, or times that do not increase.
  // Keeps the keys where `accessors` holds them: it must outlive this.
  NodeMotion(const tinygltf::Model& model, Accessors& accessors, const std::string& path);

  int NodeCount() const { return static_cast<int>(rest_.size()); }
  // -1 for a node that hangs from the scene.
  int Parent(int node) const { return parents_[node]; }
  const NodeChannels& Channels(int node) const { return channels_[node]; }
  // The last key time of an animation, seconds.
  double Duration(int animation) const;
  std::size_t ChannelCount(int animation) const { return animations_[animation].size(); }

  // Local transforms at rest, or of `animation` at `seconds` (-1: at rest).
  std::vector<LocalTransform> Locals(int animation, double seconds) const;
  // World matrices of every node from their local transforms.
  std::vector<glm::dmat4> Worlds(const std::vector<LocalTransform>& locals) const;

 private:
  struct Sampler {
    int node = 0;
    std::string path;  // "translation", "rotation" or "scale"
    std::string interpolation;
    const std::vector<double>* times;
    const Elements* values;
    glm::dvec4 Value(std::size_t key) const;  // xyz (w 0) or a quaternion's xyzw
  };
  static Sampler ReadSampler(const tinygltf::Model& model, Accessors& accessors, const tinygltf::Animation& animation,
                             const tinygltf::AnimationChannel& channel, const std::string& path,
                             std::set<std::pair<int, std::size_t>>& checked);
  static glm::dvec4 Sample(const Sampler& sampler, double seconds);

  std::vector<LocalTransform> rest_;
  std::vector<int> parents_;
  std::vector<int> order_;  // parents before their children
  std::vector<NodeChannels> channels_;
  std::vector<std::vector<Sampler>> animations_;
};

}  // namespace marionette::tool::import
