#pragma once
// The parts' frames at every whole animation frame (25 a second) of every
// animation, and the refusals that only the motion shows.
#include <tiny_gltf.h>

#include <string>
#include <vector>

#include "node_motion.h"
#include "rigid_parts.h"

namespace marionette::tool::import {

// Frames a second: the character file counts time in frames of 40 ms.
inline constexpr double kFramesPerSecond = 25;

struct Clip {
  std::string name;
  std::vector<std::vector<PartFrame>> frames;  // [frame from 0][part]
};

// Every animation in file order, sampled from 0 to its last key at whole
// frames; a file without animations gives one clip of the rest pose. Raises
// FileError with the node for a part that slides against its parent (its
// place in the parent's frame changes by more than `relative_tolerance` of
// the figure's height), a part that changes size, and a turning part whose
// parent is sheared or scaled unevenly. A root part that moves gets a
// warning: its place is kept as in the first frame of the first clip, and
// when animation `played` (file order) moves nothing else, the figure stands
// still.
std::vector<Clip> SampleClips(const tinygltf::Model& model, const NodeMotion& motion,
                              const std::vector<Part>& parts, std::size_t played, double relative_tolerance,
                              const std::string& path, std::vector<std::string>& warnings);

// The figure's height, metres, in one frame: from its lowest vertex to its highest.
double FigureHeight(const std::vector<Part>& parts, const std::vector<PartFrame>& frame);

}  // namespace marionette::tool::import
