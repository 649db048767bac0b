#pragma once
// Loops keyed at evenly spaced phases, laid out for how the program plays
// keys: every bone is keyed at the same frames, from frame 1; key 2 follows
// one frame after key 1 on the straight line to the next phase (the first
// evaluation after the start jumps to key 2 and extrapolates back from it,
// so it then follows the same line); the last key repeats the first one
// frame before the last frame, so the wrap back to key 1 holds still.
#include <array>
#include <string>
#include <vector>

#include "model/model_records.h"
#include "skeleton.h"

namespace marionette::assets {

// The key value of every bone at one phase, degrees, indexed by bone number.
using PhasePose = std::array<D3DVECTOR, kBoneCount + 1>;

inline D3DVECTOR Degrees(double x, double y, double z) {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// Phase j is keyed at frame 1 + j * frames_per_phase; the cycle repeats
// after phases.size() phases. frames_per_phase is at least 2.
Animation MakeCycle(const std::string& label, const std::vector<PhasePose>& phases,
                    int frames_per_phase);

}  // namespace marionette::assets
