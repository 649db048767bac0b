#pragma once
// The baked clips as glTF animations of the joint nodes.
#include <tiny_gltf.h>

#include "gltf_buffer.h"
#include "gltf_document.h"

namespace marionette::tool::gltf {

// Seconds per animation frame at the frame loop's step.
inline constexpr double kSecondsPerFrame = kMillisecondsPerAnimationFrame / 1000;

// One animation per clip: per bone a translation and a rotation channel on
// its joint node (node number bone - 1), sampled linearly at every step,
// the step and first step in its extras.
void AddAnimations(tinygltf::Model& gltf, GltfBuffer& buffer, const Content& content);

}  // namespace marionette::tool::gltf
