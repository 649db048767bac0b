/*
 * Writes each baked clip as a glTF animation. AddAnimations stores the sample times once, has
 * Tracks turn the poses into a translation and a rotation list per bone, and binds each list to
 * its joint node with AddChannel. The joint nodes must keep the numbers bone - 1, since the
 * channels refer to them by position alone.
 */
#include "gltf_motion.h"

#include "core/numbers.h"
#include "gltf_joints.h"

namespace marionette::tool::gltf {
namespace {

using tinygltf::Value;

// The samples of one bone's channels.
struct Track {
  // Three floats a sample here and four in rotations, flat, with one sample per pose.
  std::vector<float> translations;
  std::vector<float> rotations;
};

void Append(std::vector<float>& values, const auto& numbers) {
  for (const double number : numbers) values.push_back(static_cast<float>(number));
}

// Each quaternion on the side of the one before, so that interpolation
// between them takes the short way.
std::array<double, 4> Continuing(std::array<double, 4> q, const std::vector<float>& before) {
  if (before.empty()) return q;
  // The last four floats are the previous sample's quaternion, with the sign it was stored with,
  // so a flip carries on to the samples after it.
  const float* last = &before[before.size() - 4];
  // q and -q are the same turn. A negative dot product means q lies on the far side: after (0, 0,
  // 0, 1), a q of (0, 0, 0, -1) gives -1 and is negated.
  if (q[0] * last[0] + q[1] * last[1] + q[2] * last[2] + q[3] * last[3] < 0) {
    for (double& value : q) value = -value;
  }
  return q;
}

std::vector<Track> Tracks(const ModelRecord& model, const BakedClip& clip, double metres) {
  std::vector<Track> tracks(static_cast<std::size_t>(model.BoneCount));
  for (const auto& pose : clip.poses) {
    const std::vector<JointTransform> locals = JointLocals(model, pose, metres);
    for (std::size_t b = 0; b < locals.size(); ++b) {
      Append(tracks[b].translations, locals[b].translation);
      Append(tracks[b].rotations, Continuing(locals[b].rotation, tracks[b].rotations));
    }
  }
  return tracks;
}

void AddChannel(tinygltf::Animation& animation, int node, const char* path, int input, int output) {
  tinygltf::AnimationSampler sampler;
  sampler.input = input;
  sampler.output = output;
  sampler.interpolation = "LINEAR";
  animation.samplers.push_back(sampler);
  tinygltf::AnimationChannel channel;
  // Sampler numbers count within this animation, so the channel takes the one just added.
  channel.sampler = static_cast<int>(animation.samplers.size()) - 1;
  channel.target_node = node;
  channel.target_path = path;
  animation.channels.push_back(channel);
}

// The label is still in the file's encoding; the caller converts it.
std::string AnimationName(const ModelRecord& model, std::int16_t anim) {
  const std::string& label = model.Anims[anim].Label;
  return label.empty() ? "animation " + std::to_string(anim) : label;
}

}  // namespace

void AddAnimations(tinygltf::Model& gltf, GltfBuffer& buffer, const Content& content) {
  const ModelRecord& model = *content.model;
  for (const Clip& clip : content.clips) {
    std::vector<float> times;
    for (std::size_t i = 0; i < clip.baked.poses.size(); ++i) {
      // Multiplied out from the index, not summed, so rounding does not build up. Time starts at 0
      // whatever first_step is; with a step of 2 the samples lie at frames 0, 2 and 4.
      times.push_back(static_cast<float>(static_cast<double>(i) * clip.baked.step * kSecondsPerFrame));
    }
    tinygltf::Animation animation;
    animation.name = Utf8Label(AnimationName(model, clip.anim));
    animation.extras = Value(Value::Object{{"marionette_animation", Value(int{clip.anim})},
                                           {"marionette_step", Value(double{clip.baked.step})},
                                           {"marionette_first_step", Value(static_cast<int>(clip.baked.first_step))}});
    // One time accessor serves all the clip's channels, which works because the tracks have one
    // sample per pose.
    const int input = buffer.Floats(times, TINYGLTF_TYPE_SCALAR, 0);
    const std::vector<Track> tracks = Tracks(model, clip.baked, content.metres);
    for (std::size_t b = 0; b < tracks.size(); ++b) {
      const int node = static_cast<int>(b);
      AddChannel(animation, node, "translation", input, buffer.Floats(tracks[b].translations, TINYGLTF_TYPE_VEC3, 0));
      AddChannel(animation, node, "rotation", input, buffer.Floats(tracks[b].rotations, TINYGLTF_TYPE_VEC4, 0));
    }
    gltf.animations.push_back(animation);
  }
}

}  // namespace marionette::tool::gltf
