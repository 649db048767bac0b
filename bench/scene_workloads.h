#pragma once
// What the scene benchmark times, for every renderer: a frame that only
// clears both buffers, then the whole scene in each render mode.
#include <array>
#include <cstdint>

namespace marionette {

struct SceneWorkload {
  const char* label;
  bool draws_scene;          // false: clear both buffers only
  std::int16_t render_mode;  // 0 solid, 1 wireframe and skeleton, 2 skeleton only
};

constexpr std::array<SceneWorkload, 4> kSceneWorkloads{{
    {"clear only", false, 0},
    {"render mode 0", true, 0},
    {"render mode 1", true, 1},
    {"render mode 2", true, 2},
}};

using SceneMedians = std::array<double, kSceneWorkloads.size()>;  // milliseconds

}  // namespace marionette
