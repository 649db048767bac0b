#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dx7/records.h"

namespace marionette::tool {

struct PoseOptions {
  std::string file;
  std::int16_t anim = 2;
  std::int16_t start = 0;
  std::vector<float> steps;
  // Position and angle (radians) of the character, for the bones' world matrices.
  std::optional<D3DVECTOR> world_position;
  float world_angle = 0;
};

// Prints the pose after the start and after each step, one JSON line each;
// on an error the error line, then the error goes on up. Returns 0.
int RunPose(const PoseOptions& options);

}  // namespace marionette::tool
