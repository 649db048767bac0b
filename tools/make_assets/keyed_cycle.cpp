/*
 * Turns a list of poses into a looping animation. MakeCycle builds one frame list for all bones,
 * then collects each bone's values in the same order, and MakeTrack copies both into arrays
 * indexed from 1.
 */
#include "keyed_cycle.h"

#include <stdexcept>

#include "core/checked.h"

namespace marionette::assets {
namespace {

D3DVECTOR Between(const D3DVECTOR& a, const D3DVECTOR& b, double t) {
  return {core::ToFloat(a.x + t * (b.x - a.x)), core::ToFloat(a.y + t * (b.y - a.y)),
          core::ToFloat(a.z + t * (b.z - a.z))};
}

// Both lists must have equal length, since one index walks them together.
Track MakeTrack(const std::vector<std::int16_t>& frames, const std::vector<D3DVECTOR>& values) {
  Track track;
  track.RotFrames.Redim(1, frames.size());
  track.RotKeys.Redim(1, values.size());
  for (std::size_t key = 0; key < frames.size(); ++key) {
    track.RotFrames[static_cast<std::int64_t>(key) + 1] = frames[key];
    track.RotKeys[static_cast<std::int64_t>(key) + 1] = values[key];
  }
  return track;
}

}  // namespace

Animation MakeCycle(const std::string& label, const std::vector<PhasePose>& phases,
                    int frames_per_phase) {
  // One phase would leave no phases[1] to head for, and one frame per phase would key frame 2
  // twice.
  if (phases.size() < 2 || frames_per_phase < 2) {
    throw std::invalid_argument("a cycle needs two phases of two frames or more");
  }
  const auto phase_count = static_cast<int>(phases.size());
  std::vector<std::int16_t> frames{1, 2};
  for (int phase = 1; phase <= phase_count; ++phase) {
    // Four phases of 15 frames give keys at 1, 2, 16, 31, 46 and 61, and a last frame of 62.
    frames.push_back(core::ToInt16(1 + std::int64_t{phase} * frames_per_phase));
  }
  Animation animation;
  animation.Label = label;
  animation.LastFrame = core::ToInt16(frames.back() + 1);
  animation.Tracks.Redim(1, kBoneCount);
  for (std::int16_t bone = 1; bone <= kBoneCount; ++bone) {
    std::vector<D3DVECTOR> values{phases[0][bone],
                                  Between(phases[0][bone], phases[1][bone], 1.0 / frames_per_phase)};
    // The modulo brings the final key back to phase 0, closing the loop.
    for (int phase = 1; phase <= phase_count; ++phase) values.push_back(phases[phase % phase_count][bone]);
    animation.Tracks[bone] = MakeTrack(frames, values);
  }
  return animation;
}

}  // namespace marionette::assets
