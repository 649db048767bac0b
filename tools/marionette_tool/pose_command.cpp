#include "pose_command.h"

#include <cstdio>

#include "anim/update_animation.h"
#include "core/numbers.h"
#include "error_kind.h"
#include "json_line.h"
#include "model/load_model.h"
#include "model/start_animation.h"
#include "render/character_transforms.h"

namespace marionette::tool {
namespace {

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
  text += step ? JsonFloat(*step) : "null";
  AppendField(text, "time", JsonFloat(state.Time));
  AppendField(text, "playing", state.Playing ? "true" : "false");
  AppendField(text, "bones", "[");
  const std::int16_t bone_count = character.model.BoneCount;
  for (const std::int16_t bone : core::Numbers16(1, bone_count)) {
    if (bone > 1) text += ", ";
    AppendBone(text, options, character, bone);
  }
  return text + "]}";
}

}  // namespace

int RunPose(const PoseOptions& options) {
  try {
    Character character = LoadCharacter(options.file);
    StartAnimation(character, options.anim, options.start);
    std::puts(PoseLine(options, character, std::nullopt).c_str());
    for (const float step : options.steps) {
      UpdateAnimation(character, step);
      std::puts(PoseLine(options, character, step).c_str());
    }
    return 0;
  } catch (const std::exception& error) {
    std::printf("{\"error\": \"%s\"}\n", ErrorKind(error).c_str());
    throw;
  }
}

}  // namespace marionette::tool
