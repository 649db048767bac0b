/*
 * Plays one animation of a character file without a window and prints the pose as JSON lines, one
 * after the start and one after each time step. PrintPoses readies the animation, then applies the
 * steps in order to the same Character, so each line builds on the state the step before left.
 * PoseLine builds a line and AppendBone its bones. A failed update goes through Retell, which
 * raises the error again with its context, and RunPose prints an error line before passing it on.
 */
#include "pose_command.h"

#include <cstdio>

#include "anim/update_animation.h"
#include "core/errors.h"
#include "core/list_bounds.h"
#include "core/numbers.h"
#include "error_kind.h"
#include "json_line.h"
#include "model/load_model.h"
#include "model/start_animation.h"
#include "render/character_transforms.h"
#include "shell/character_check.h"
#include "shell/playback_check.h"

namespace marionette::tool {
namespace {

// The value goes in as it is, so the caller must pass finished JSON text. The comma comes first,
// so this cannot write an object's first field; those are written by hand.
void AppendField(std::string& text, const char* name, const std::string& value) {
  text += ", \"";
  text += name;
  text += "\": ";
  text += value;
}

void AppendBone(std::string& text, const PoseOptions& options, const Character& character,
                std::int16_t number) {
  const PoseEntry& entry = character.state.Pose[number];
  text += "{\"bone\": ";
  text += std::to_string(number);
  AppendField(text, "key_a", std::to_string(entry.KeyA));
  AppendField(text, "rot_key", std::to_string(entry.RotKey));
  AppendField(text, "key_count_a", std::to_string(entry.KeyCountA));
  AppendField(text, "rot_key_count", std::to_string(entry.RotKeyCount));
  AppendField(text, "next_rot_frame", std::to_string(entry.NextRotFrame));
  AppendField(text, "pos", JsonVector(entry.Pos));
  AppendField(text, "rot", JsonVector(entry.Rot));
  // Without a world position the field is left out, not written as null.
  if (options.world_position) {
    const D3DMATRIX world = BoneWorldMatrix(character.model.Bones[number], entry,
                                            *options.world_position, options.world_angle);
    AppendField(text, "world", JsonMatrix(world));
  }
  text += "}";
}

// The whole line is built before it is printed, so an error while building
// it leaves no half line behind.
std::string PoseLine(const PoseOptions& options, const Character& character,
                     const std::optional<float>& step) {
  const PlaybackState& state = character.state;
  std::string text = "{\"step\": ";
  // null marks the start's line, which no step led to.
  text += step ? JsonFloat(*step) : "null";
  AppendField(text, "time", JsonFloat(state.Time));
  AppendField(text, "playing", state.Playing ? "true" : "false");
  // Opens the array only; the loop fills it, and the return closes both the array and the line's
  // object.
  AppendField(text, "bones", "[");
  const std::int16_t bone_count = character.model.BoneCount;
  for (const std::int16_t bone : core::Numbers16(1, bone_count)) {
    if (bone > 1) text += ", ";
    AppendBone(text, options, character, bone);
  }
  return text + "]}";
}

// Raises `error` again, of its kind, naming the file, where the playback
// was and what the fault is: check's words for a skeleton that no pose can
// take, the animation that is missing, else the bone being posed (the step
// `step` from `before`) and the fault.
[[noreturn]] void Retell(const PoseOptions& options, const ModelRecord& model, const PlaybackState& before,
                         const std::string& where, float step, const core::Error& error) {
  const std::string& file = options.file;
  // The causes that concern the whole model are tried first; the failing bone is looked for only
  // when neither explains the error.
  if (const auto skeleton = SkeletonProblem(model)) core::RaiseRetold(error, file + ": " + *skeleton);
  if (!model.Anims.Contains(options.anim)) {
    core::RaiseRetold(error, file + ": animation " + std::to_string(options.anim) +
                                 " is missing (animations " + core::BoundsText(model.Anims) + ")");
  }
  const std::int16_t bone = FailingBone(model, before, step);
  core::RaiseRetold(error, file + ": " + where + BoneOf(bone) + ": " + error.what());
}

// The start and each step, a line after each.
void PrintPoses(const PoseOptions& options, Character& character) {
  const std::string anim = "animation " + std::to_string(options.anim) + ", ";
  // Declared outside the try so the handler can read it. If ReadyAnimation fails, it is still a
  // default state.
  PlaybackState before;
  try {
    ReadyAnimation(character.model, character.state, options.anim, options.start);
    before = character.state;
    UpdateAnimation(character, 0.0f);  // the start's first pose
  } catch (const core::Error& error) {
    Retell(options, character.model, before, anim + "start", 0.0f, error);
  }
  std::puts(PoseLine(options, character, std::nullopt).c_str());
  for (std::size_t i = 0; i < options.steps.size(); ++i) {
    const float step = options.steps[i];
    // Taken before the update, because Retell needs the time and state the failed step began from.
    before = character.state;
    try {
      UpdateAnimation(character, step);
    } catch (const core::Error& error) {
      char where[96];
      // Steps count from 1 in the message: a first step of 0.5 from time 1 reads "step 1, time 1 +
      // 0.5", after the animation's number.
      std::snprintf(where, sizeof where, "step %zu, time %g + %g", i + 1, double{before.Time}, double{step});
      Retell(options, character.model, before, anim + where, step, error);
    }
    std::puts(PoseLine(options, character, step).c_str());
  }
}

}  // namespace

int RunPose(const PoseOptions& options) {
  try {
    Character character = LoadCharacter(options.file);
    PrintPoses(options, character);
    return 0;
  } catch (const std::exception& error) {
    // Goes to standard output like the poses, so the lines already printed are followed by the
    // kind of error that ended them.
    std::printf("{\"error\": \"%s\"}\n", ErrorKind(error).c_str());
    throw;
  }
}

}  // namespace marionette::tool
