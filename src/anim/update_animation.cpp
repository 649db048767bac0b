#include "anim/update_animation.h"

#include <array>
#include <cmath>
#include <limits>

#include "core/checked.h"
#include "core/numbers.h"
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

// The cosines and sines of a bone's negated angles, each angle taken to a
// 32-bit float in radians: its children's joints turn by them.
struct JointTurns {
  D3DVECTOR degrees;      // the angles they are made for
  double cos[3], sin[3];  // about x, y, z; only where the angle is not zero
};

// Siblings turn by the same parent's angles, so a step keeps the turns of a
// few parents, placed by bone number. What is kept is only ever used for the
// very angles it was made for; a new memo's places are made for angles of
// zero, which turn nothing.
using TurnMemo = std::array<JointTurns, 16>;

const JointTurns& TurnsOf(TurnMemo& memo, std::int16_t parent, const D3DVECTOR& degrees) {
  JointTurns& turns = memo[static_cast<std::uint16_t>(parent) % memo.size()];
  const D3DVECTOR& made_for = turns.degrees;
  if (made_for.x == degrees.x && made_for.y == degrees.y && made_for.z == degrees.z) return turns;
  // Matches nothing until all three are made: an angle that is not finite raises.
  turns.degrees.x = std::numeric_limits<float>::quiet_NaN();
  const float angles[3] = {degrees.x, degrees.y, degrees.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (angles[axis] == 0.0f) continue;
    const double radians = core::ToFloat(-double{angles[axis]} * kDegreesToRadians);
    turns.cos[axis] = std::cos(radians);
    turns.sin[axis] = std::sin(radians);
  }
  turns.degrees = degrees;
  return turns;
}

// The joint: the parent's joint plus the offset turned by the parent's
// negated angles about x, then y, then z. The turns keep the offset's
// length, so its direction times its length is the turned offset itself,
// carried in double precision throughout.
D3DVECTOR JointPosition(const D3DVECTOR& parent_joint, const JointTurns& turns,
                        const SkeletonBone& bone) {
  double x = bone.Offset.x, y = bone.Offset.y, z = bone.Offset.z;
  if (turns.degrees.x != 0.0f) Turn(y, z, turns.cos[0], turns.sin[0]);  // about x: y towards z
  if (turns.degrees.y != 0.0f) Turn(z, x, turns.cos[1], turns.sin[1]);  // about y: z towards x
  if (turns.degrees.z != 0.0f) Turn(x, y, turns.cos[2], turns.sin[2]);  // about z: x towards y
  return MakeVector(parent_joint.x + x, parent_joint.y + y, parent_joint.z + z);
}

void PoseBone(PlaybackState& state, const ModelRecord& model, const Animation& animation,
              std::int16_t bone_number, TurnMemo& memo) {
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
  const D3DVECTOR pos = JointPosition(parent.Pos, TurnsOf(memo, bone.Parent, parent.Rot), bone);
  entry.Pos = pos;
  entry.Rot = rot;
}

}  // namespace

void UpdateAnimation(const ModelRecord& model, PlaybackState& state, float step,
                     std::optional<std::int16_t> anim) {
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
  TurnMemo memo;
  for (const std::int16_t bone : core::Numbers16(1, bone_count)) {
    PoseBone(state, model, animation, bone, memo);
  }
}

void UpdateAnimation(Character& character, float step) {
  UpdateAnimation(character.model, character.state, step);
}

void UpdateAnimation(std::int16_t model_slot, std::int16_t slot, float step,
                     std::optional<std::int16_t> anim) {
  const ModelRecord& model = Models[model_slot];
  UpdateAnimation(model, PlayStates[slot], step, anim);
}

}  // namespace marionette
