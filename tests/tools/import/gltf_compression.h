#pragma once
// The test fixtures' compressed meshes and the JSON changes tinygltf's
// writer cannot make (extensions of buffers and buffer views).
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace marionette::testing {

// Rewrites the JSON chunk of the .glb at `path` by each patch in turn.
void PatchGlb(const std::string& path, const std::vector<std::function<void(nlohmann::json&)>>& patches);

}  // namespace marionette::testing
