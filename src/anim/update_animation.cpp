#include "anim/update_animation.h"

#include <cmath>

#include "core/checked.h"
#include "maths/mmaths.h"
#include "model/model_records.h"
#include "model/playback_state.h"

namespace marionette {
namespace {

// Degrees to radians for joint positions: 3.14, not pi.
constexpr double kDegreesToRadians = 3.14 / 180;

// The frame a bone's next key lies at when it is heading back to key 1.
constexpr std::int16_t kWrapMarker = 1;

struct KeyBlend {
  float ratio = 0;
  D3DVECTOR current;  // the key the bone is coming from
  D3DVECTOR delta;    // towards the key it is heading for
};

// Moves the bone on by at most one key when the time has reached the frame of
// the key ahead; in the wrap segment it waits until the time wraps to 1.
void StepKey(PoseEntry& entry, const Track& track, float time) {
  const double whole_frames = std::floor(double{time});
  const double next_frame = entry.NextRotFrame;
  const bool reached = whole_frames == next_frame ||
                       (whole_frames > next_frame && entry.NextRotFrame != kWrapMarker);
  if (!reached) return;
  entry.RotKey = core::Add16(entry.RotKey, 1);
  if (entry.RotKey > entry.RotKeyCount) entry.RotKey = 1;
  entry.NextRotFrame = entry.RotKey == entry.RotKeyCount
                           ? kWrapMarker
                           : track.RotFrames[core::Add16(entry.RotKey, 1)];
}

// The key values around the time and how far between them it lies; the
// ratio is not clamped, so the value extrapolates before and past the keys.
KeyBlend BlendKeys(const PoseEntry& entry, const Track& track, const Animation& animation,
                   float time) {
  const std::int16_t key = entry.RotKey;
  std::int16_t next_key;
  float span;
  if (entry.NextRotFrame == kWrapMarker) {
    next_key = 1;
    span = core::ToFloat(static_cast<double>(animation.LastFrame) - time);
  } else {
    next_key = core::Add16(key, 1);
    span = core::Abs16(core::Sub16(track.RotFrames[key], track.RotFrames[next_key]));
  }
  KeyBlend blend;
  blend.current = track.RotKeys[key];
  blend.delta = VecSubtract(track.RotKeys[next_key], blend.current);
  if (span != 0) blend.ratio = core::ToFloat((double{time} - track.RotFrames[key]) / span);
  return blend;
}

float BlendAngle(float parent, float base, float current, float ratio, float delta) {
  const float sum = core::ToFloat(double{parent} + base + current);
  return core::ToFloat(sum + double{ratio} * delta);
}

// Turns (x, y) by the angle whose cosine and sine are given.
void Turn(double& x, double& y, double c, double s) {
  const double turned_x = x * c - y * s;
  y = x * s + y * c;
  x = turned_x;
}

// The joint: the parent's joint plus the offset turned by the parent's
// negated angles about x, then y, then z, each angle taken to a 32-bit float
// in radians. The turns keep the offset's length, so its direction times its
// length is the turned offset itself, carried in double precision throughout.
D3DVECTOR JointPosition(const PoseEntry& parent, const SkeletonBone& bone) {
  double x = bone.Offset.x, y = bone.Offset.y, z = bone.Offset.z;
  const auto turn = [](float degrees, double& a, double& b) {
    if (degrees == 0.0f) return;
    const double radians = core::ToFloat(-double{degrees} * kDegreesToRadians);
    Turn(a, b, std::cos(radians), std::sin(radians));
  };
  turn(parent.Rot.x, y, z);  // about x: y towards z
  turn(parent.Rot.y, z, x);  // about y: z towards x
  turn(parent.Rot.z, x, y);  // about z: x towards y
  return MakeVector(parent.Pos.x + x, parent.Pos.y + y, parent.Pos.z + z);
}

void PoseBone(PlaybackState& state, const ModelRecord& model, const Animation& animation,
              std::int16_t bone_number) {
  PoseEntry& entry = state.Pose[bone_number];
  KeyBlend blend;
  if (entry.RotKeyCount > 0) {
    const Track& track = animation.Tracks[bone_number];
    StepKey(entry, track, state.Time);
    blend = BlendKeys(entry, track, animation, state.Time);
  }
  const SkeletonBone& bone = model.Bones[bone_number];
  const PoseEntry& parent = state.Pose[bone.Parent];
  const D3DVECTOR rot{
      BlendAngle(parent.Rot.x, bone.BaseRot.x, blend.current.x, blend.ratio, blend.delta.x),
      BlendAngle(parent.Rot.y, bone.BaseRot.y, blend.current.y, blend.ratio, blend.delta.y),
      BlendAngle(parent.Rot.z, bone.BaseRot.z, blend.current.z, blend.ratio, blend.delta.z)};
  const D3DVECTOR pos = JointPosition(parent, bone);
  entry.Pos = pos;
  entry.Rot = rot;
}

}  // namespace

void UpdateAnimation(std::int16_t model_slot, std::int16_t slot, float step,
                     std::optional<std::int16_t> anim) {
  const ModelRecord& model = Models[model_slot];
  PlaybackState& state = PlayStates[slot];
  const std::int16_t anim_number = anim.value_or(state.Anim);
  state.Time = core::ToFloat(double{state.Time} + step);
  const Animation& animation = model.Anims[anim_number];
  if (state.Time > static_cast<float>(animation.LastFrame)) {
    if (state.Looping == 1) {
      state.Time = 1.0f;
    } else {
      state.Playing = false;
    }
  }
  const std::int16_t bone_count = model.BoneCount;
  for (std::int16_t bone = 1; bone <= bone_count; ++bone) PoseBone(state, model, animation, bone);
}

}  // namespace marionette
