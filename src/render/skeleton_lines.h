#pragma once
// The skeleton as a line list: one line from each bone's joint to its
// parent's joint, rebuilt from a model and its playback state.
#include <cstdint>

#include "core/indexed_list.h"
#include "model/model_records.h"
#include "model/playback_state.h"
#include "platform/dx7/records.h"

namespace marionette {

// Line k holds elements 2k (the bone's joint) and 2k + 1 (its parent's);
// elements 0 and 1 are never written. The list has elements 0 to 30, so
// room for this many lines.
inline constexpr std::int16_t kMaxSkeletonLines = 14;
inline constexpr std::size_t kSkeletonLineElements = 31;

// The demo's line list, built from model slot 1 and playback slot 1.
extern core::IndexedList<D3DLVERTEX> SkeletonLines;
extern std::int16_t SkeletonLineCount;

// A line list of one's own, for a character that is not the demo's.
struct SkeletonLineList {
  core::IndexedList<D3DLVERTEX> lines{0, kSkeletonLineElements};  // as SkeletonLines
  std::int16_t count = 0;                                         // as SkeletonLineCount
};

// No lines, and every element zero.
void ResetSkeletonLines();

// Rewrites `lines` and `count` from the joints of `state`'s pose of `model`.
void BuildSkeletonLines(const ModelRecord& model, const PlaybackState& state,
                        core::IndexedList<D3DLVERTEX>& lines, std::int16_t& count);
// The same from model slot 1 and playback slot 1 into SkeletonLines.
void BuildSkeletonLines();

// A lit vertex from three coordinates.
D3DLVERTEX MakeLVertexXYZ(double x, double y, double z, D3DCOLOR color, double tu, double tv);

}  // namespace marionette
