#pragma once
// One animation of a model baked as the program plays it, into the
// steady loop a viewer can repeat without a jump.
#include <cstdint>
#include <vector>

#include "core/indexed_list.h"
#include "model/model_records.h"
#include "model/playback_state.h"

namespace marionette::tool {

struct BakedClip {
  float step = 0;              // animation frames between two samples
  std::int64_t first_step = 0; // the UpdateAnimation call, from 1, of the first sample
  // The pose after each call from the first sample on; the last pose is the
  // first one again.
  std::vector<core::IndexedList<PoseEntry>> poses;
};

// The most UpdateAnimation calls a bake makes before it gives up.
inline constexpr std::int64_t kMostBakeSteps = 100000;

// Starts `anim` of `model` from time 0 in a playback state of its own and
// updates it by `step` until the loop closes: from a call at which the time wraps to 1.0 (the first such
// call whose state comes back) to the next call whose whole state (time, keys
// and pose) is that call's again. Raises the evaluation's errors, and
// core::Error when no loop closes within kMostBakeSteps calls.
BakedClip BakeClip(const ModelRecord& model, std::int16_t anim, float step);

}  // namespace marionette::tool
