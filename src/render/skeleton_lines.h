#pragma once
// The skeleton as a line list: one line from each bone's joint to its
// parent's joint, rebuilt from model slot 1 and playback slot 1.
#include <cstdint>

#include "core/indexed_list.h"
#include "platform/dx7/records.h"

namespace marionette {

// Line k holds elements 2k (the bone's joint) and 2k + 1 (its parent's);
// elements 0 and 1 are never written. The list has elements 0 to 30, so
// room for this many lines.
inline constexpr std::int16_t kMaxSkeletonLines = 14;
extern core::IndexedList<D3DLVERTEX> SkeletonLines;
extern std::int16_t SkeletonLineCount;

// No lines, and every element zero.
void ResetSkeletonLines();

void BuildSkeletonLines();

// A lit vertex from three coordinates.
D3DLVERTEX MakeLVertexXYZ(double x, double y, double z, D3DCOLOR color, double tu, double tv);

}  // namespace marionette
