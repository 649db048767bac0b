#pragma once
// The optional visual check: one picture per renderer and render mode.
#include <string>

#include "platform/gdi/png.h"
#include "scene_frame.h"
#include "scene_workloads.h"

namespace marionette {

// "640x480": how pictures of each size are told apart.
inline std::string SceneSizeName(const SceneFrame& scene) {
  return std::to_string(scene.width) + "x" + std::to_string(scene.height);
}

inline void WriteScenePicture(const std::string& folder, const std::string& renderer,
                              const SceneWorkload& workload, const platform::PixelView& picture) {
  platform::WritePng(folder + "/" + renderer + "-mode-" + std::to_string(workload.render_mode) + ".png",
                     picture);
}

}  // namespace marionette
