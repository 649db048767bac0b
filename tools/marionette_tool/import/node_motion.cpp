/*
 * Gives the transforms of all nodes at a moment of an animation. The constructor reads and checks
 * the node tree and every sampler once; after that Locals lays the sampled channels over the rest
 * transforms, and Worlds multiplies the result down the tree. Sampling makes no checks of its own:
 * it relies on key times that are present and strictly rising and on a matching number of values.
 * The samplers keep pointers to what Accessors::Read returned, so that data must stay in place as
 * long as this object is used.
 */
#include "node_motion.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "core/errors.h"
#include "gltf_file.h"

namespace marionette::tool::import {
namespace {

glm::dvec3 Vec3Or(const std::vector<double>& values, glm::dvec3 fallback) {
  // An absent property is an empty list and takes the fallback, as does a list of another length.
  return values.size() == 3 ? glm::dvec3{values[0], values[1], values[2]} : fallback;
}

// A node's own transform; a matrix is split into translation, rotation and
// scale (the import refuses nothing a rigid part may carry there).
LocalTransform RestTransform(const tinygltf::Node& node) {
  LocalTransform local;
  if (node.matrix.size() == 16) {
    glm::dmat4 m;
    // glTF stores matrices by column, as glm does: element 13 goes to column 3, row 1, the y of
    // the translation.
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = node.matrix[i];
    local.translation = glm::dvec3(m[3]);
    for (int axis = 0; axis < 3; ++axis) local.scale[axis] = glm::length(glm::dvec3(m[axis]));
    // Dividing by its length leaves each axis with length 1. A zero axis gives 0 / 0, and that NaN
    // runs into the quaternion, where IsTurnAndPlace finds it.
    const glm::dmat3 rotation{glm::dvec3(m[0]) / local.scale.x, glm::dvec3(m[1]) / local.scale.y,
                              glm::dvec3(m[2]) / local.scale.z};
    local.rotation = glm::quat_cast(rotation);
    return local;
  }
  local.translation = Vec3Or(node.translation, local.translation);
  local.scale = Vec3Or(node.scale, local.scale);
  if (node.rotation.size() == 4) {
    // glTF writes x, y, z, w but glm's constructor takes w first.
    local.rotation = glm::dquat(node.rotation[3], node.rotation[0], node.rotation[1], node.rotation[2]);
  }
  return local;
}

// The curve is at p0 for t = 0 and at p1 for t = 1. The tangents must already be multiplied by the
// time between the keys. Halfway, the weights are 0.5, 0.125, 0.5 and -0.125.
glm::dvec4 Hermite(const glm::dvec4& p0, const glm::dvec4& m0, const glm::dvec4& p1, const glm::dvec4& m1,
                   double t) {
  const double t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * p1 + (t3 - t2) * m1;
}

glm::dquat AsQuat(const glm::dvec4& v) { return glm::normalize(glm::dquat(v.w, v.x, v.y, v.z)); }

bool IsFinite(const glm::dvec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Finite, with a rotation that is a turn: a zero matrix axis or quaternion is none.
bool IsTurnAndPlace(const LocalTransform& local) {
  const glm::dquat& q = local.rotation;
  const double length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  // A NaN or infinite part makes the length not finite, so this one test covers all four parts of
  // the quaternion.
  return IsFinite(local.translation) && IsFinite(local.scale) && std::isfinite(length) && length >= kShortestTurn;
}

}  // namespace

glm::dvec4 NodeMotion::Sampler::Value(std::size_t key) const {
  // Places and scales are widened with a 0 so that Sample handles one type. The key is the raw
  // index into the values, which for a cubic spline means three to a key.
  return values->components == 4 ? values->Vec4(key) : glm::dvec4(values->Vec3(key), 0);
}

glm::dmat4 LocalTransform::Matrix() const {
  // Read from right to left: scale, turn, move. With scale 2, a quarter turn about z and a move of
  // (0, 0, 5), the point (1, 0, 0) ends at (0, 2, 5).
  return glm::translate(glm::dmat4(1), translation) * glm::mat4_cast(rotation) *
         glm::scale(glm::dmat4(1), scale);
}

NodeMotion::NodeMotion(const tinygltf::Model& model, Accessors& accessors, const std::string& path)
    : parents_(model.nodes.size(), -1), channels_(model.nodes.size()) {
  if (model.nodes.size() > kMostNodes) {
    throw core::FileError(path, std::to_string(model.nodes.size()) + " nodes; the import takes at most " +
                                    std::to_string(kMostNodes));
  }
  for (std::size_t node = 0; node < model.nodes.size(); ++node) {
    rest_.push_back(RestTransform(model.nodes[node]));
    if (!IsTurnAndPlace(rest_.back())) {
      throw NodeError(path, model, static_cast<int>(node), "its transform is not made of finite numbers and a turn");
    }
  }
  for (std::size_t node = 0; node < model.nodes.size(); ++node) {
    for (int child : model.nodes[node].children) {
      const int parent = static_cast<int>(node);
      if (child < 0 || child >= NodeCount()) {
        throw NodeError(path, model, parent, "its child " + std::to_string(child) + " does not exist");
      }
      if (child == parent) throw NodeError(path, model, parent, "is its own child; the node tree is not a tree");
      // Parents are filled in as the lists are read, so a second claim on a child shows up here,
      // including a child listed twice by the same node.
      if (parents_[child] >= 0) {
        throw NodeError(path, model, child, "is a child of both " + NodeName(model, parents_[child]) + " and " +
                                                NodeName(model, parent) + "; the node tree is not a tree");
      }
      parents_[child] = parent;
    }
  }
  for (std::size_t node = 0; node < model.nodes.size(); ++node) {
    // The roots open the order.
    if (parents_[node] < 0) order_.push_back(static_cast<int>(node));
  }
  // Nodes in a loop of parents have no root and are left out: no scene holds them.
  for (std::size_t next = 0; next < order_.size(); ++next) {
    // The list grows while it is walked, which is why the loop goes by index. Children land behind
    // their parent, as Worlds needs: a root 0 with children 1 and 2, and 3 under 2, gives 0, 1, 2,
    // 3.
    for (int child : model.nodes[order_[next]].children) order_.push_back(child);
  }
  std::set<std::pair<int, std::size_t>> checked;  // accessors whose keys have been checked, by keys' stride
  std::size_t channels = 0;
  for (const tinygltf::Animation& animation : model.animations) {
    // Added even for an animation that moves no node, so that indices here match the model's.
    std::vector<Sampler>& samplers = animations_.emplace_back();
    for (const tinygltf::AnimationChannel& channel : animation.channels) {
      // Skipped channels do not count towards the limit, which runs over all the animations
      // together.
      if (channel.target_node < 0 || channel.target_path == "weights") continue;
      if (++channels > kMostChannels) {
        throw core::FileError(path, "more than " + std::to_string(kMostChannels) + " animation channels; the import takes at most that many");
      }
      samplers.push_back(ReadSampler(model, accessors, animation, channel, path, checked));
      // ReadSampler has just refused a target past the last node, so this index is in range. The
      // flags gather over all animations: one channel in one of them is enough.
      NodeChannels& moved = channels_[channel.target_node];
      (channel.target_path == "translation" ? moved.translation
       : channel.target_path == "rotation"  ? moved.rotation
                                            : moved.scale) = true;
    }
  }
}

NodeMotion::Sampler NodeMotion::ReadSampler(const tinygltf::Model& model, Accessors& accessors,
                                            const tinygltf::Animation& animation,
                                            const tinygltf::AnimationChannel& channel, const std::string& path,
                                            std::set<std::pair<int, std::size_t>>& checked) {
  const std::string name = "animation \"" + animation.name + "\": ";
  if (static_cast<std::size_t>(channel.target_node) >= model.nodes.size()) {
    throw core::FileError(path, name + "a channel moves node " + std::to_string(channel.target_node) + ", which does not exist");
  }
  if (channel.target_path != "translation" && channel.target_path != "rotation" && channel.target_path != "scale") {
    throw core::FileError(path, name + "a channel moves \"" + channel.target_path + "\", which nodes do not have");
  }
  if (channel.sampler < 0 || static_cast<std::size_t>(channel.sampler) >= animation.samplers.size()) {
    throw core::FileError(path, name + "a channel names sampler " + std::to_string(channel.sampler) + ", which does not exist");
  }
  const tinygltf::AnimationSampler& source = animation.samplers[channel.sampler];
  if (source.interpolation != "LINEAR" && source.interpolation != "STEP" && source.interpolation != "CUBICSPLINE") {
    throw core::FileError(path, name + "a sampler's interpolation \"" + source.interpolation + "\" is none of glTF's");
  }
  const bool rotation = channel.target_path == "rotation";
  // A rotation's values must be quaternions of four numbers, the other two paths' values vectors
  // of three.
  const Sampler sampler{channel.target_node, channel.target_path, source.interpolation,
                        &accessors.Read(source.input, {TINYGLTF_TYPE_SCALAR}).values,
                        &accessors.Read(source.output, {rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3})};
  const std::vector<double>& times = *sampler.times;
  const std::size_t per_key = sampler.interpolation == "CUBICSPLINE" ? 3 : 1;
  // Ten keys need 10 values, or 30 for a cubic spline. Empty times are refused too, since front()
  // and back() are taken freely from here on.
  if (times.empty() || sampler.values->Count() != per_key * times.size()) {
    throw core::FileError(path, name + "a sampler's keys and values differ in number");
  }
  // Many channels may share an accessor, so each is checked once for each use. Times are noted
  // under 0 and rotations under 1 or 3, which keeps an accessor used in two ways from skipping the
  // second check.
  if (checked.insert(std::pair{source.input, std::size_t{0}}).second) {
    // greater_equal catches equal neighbours as well; two keys at one time would make Sample
    // divide by 0.
    if (std::adjacent_find(times.begin(), times.end(), std::greater_equal<>()) != times.end()) {
      throw core::FileError(path, name + "a sampler's key times do not increase");
    }
    // The times rise, so the first and the last bound the rest.
    if (times.front() < 0 || times.back() > kLongestAnimation) {
      throw core::FileError(path, name + "key times run outside 0 to " + std::to_string(static_cast<int>(kLongestAnimation)) + " seconds");
    }
  }
  // A cubic spline's keys are the middle of each in-tangent, value and
  // out-tangent; the tangents may be anything, zero included.
  const std::size_t middle = per_key == 3 ? 1 : 0;
  if (rotation && checked.insert(std::pair{source.output, per_key}).second) {
    // For a cubic spline this visits values 1, 4, 7 and so on, otherwise every value.
    for (std::size_t i = middle; i < sampler.values->Count(); i += per_key) {
      if (glm::length(sampler.Value(i)) < kShortestTurn) {
        throw core::FileError(path, name + "a rotation key is no turn (its quaternion has no length)");
      }
    }
  }
  return sampler;
}

// The last key time of the longest sampler, or 0 without samplers. Unlike Locals, this takes no
// negative index.
double NodeMotion::Duration(int animation) const {
  double last = 0;
  for (const Sampler& sampler : animations_[animation]) last = std::max(last, sampler.times->back());
  return last;
}

glm::dvec4 NodeMotion::Sample(const Sampler& sampler, double seconds) {
  const std::vector<double>& times = *sampler.times;
  const bool cubic = sampler.interpolation == "CUBICSPLINE";
  auto value = [&](std::size_t key) { return sampler.Value(cubic ? 3 * key + 1 : key); };
  // Outside the keys the nearest one holds. A sampler with a single key ends at one of these two
  // lines, so the search below has at least two.
  if (seconds <= times.front()) return value(0);
  if (seconds >= times.back()) return value(times.size() - 1);
  // The first key later than the moment; the tests above keep it from being the first key or past
  // the end. Times 0, 1, 2 at 1.25 give next 2, key 1 and t 0.25, while exactly 1 gives key 1 and
  // t 0.
  const std::size_t next = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), seconds) - times.begin());
  const std::size_t key = next - 1;
  const double span = times[next] - times[key];
  const double t = (seconds - times[key]) / span;
  const bool rotation = sampler.path == "rotation";
  if (sampler.interpolation == "STEP") return value(key);
  if (cubic) {
    // The curve leaves by this key's out-tangent, the third of its values, and arrives by the next
    // key's in-tangent, the first of its. glTF gives tangents per second, so the span scales them
    // to t.
    const glm::dvec4 v = Hermite(value(key), span * sampler.Value(3 * key + 2), value(next),
                                 span * sampler.Value(3 * next), t);
    if (!rotation) return v;
    // Tangents that take the curve through no turn: the nearer key there.
    const glm::dquat q = glm::length(v) >= kShortestTurn ? AsQuat(v) : AsQuat(value(t < 0.5 ? key : next));
    return {q.x, q.y, q.z, q.w};
  }
  if (!rotation) return glm::mix(value(key), value(next), t);
  // slerp takes the shorter way round, also where the two quaternions have opposite signs.
  const glm::dquat q = glm::slerp(AsQuat(value(key)), AsQuat(value(next)), t);
  return {q.x, q.y, q.z, q.w};
}

std::vector<LocalTransform> NodeMotion::Locals(int animation, double seconds) const {
  std::vector<LocalTransform> locals = rest_;
  // A negative index asks for the rest pose.
  if (animation < 0) return locals;
  // A channel replaces its own part of the transform and leaves the rest pose's values in the
  // others. Where two channels move the same part, the later one wins.
  for (const Sampler& sampler : animations_[animation]) {
    const glm::dvec4 v = Sample(sampler, seconds);
    LocalTransform& local = locals[sampler.node];
    if (sampler.path == "translation") local.translation = glm::dvec3(v);
    if (sampler.path == "rotation") local.rotation = AsQuat(v);
    if (sampler.path == "scale") local.scale = glm::dvec3(v);
  }
  return locals;
}

std::vector<glm::dmat4> NodeMotion::Worlds(const std::vector<LocalTransform>& locals) const {
  // Nodes left out of the order keep the identity. There must be one local transform for each
  // node.
  std::vector<glm::dmat4> worlds(locals.size(), glm::dmat4(1));
  for (int node : order_) {
    const glm::dmat4 local = locals[node].Matrix();
    // The parent's world is already final here, because the order puts it first.
    worlds[node] = parents_[node] < 0 ? local : worlds[parents_[node]] * local;
  }
  return worlds;
}

}  // namespace marionette::tool::import
