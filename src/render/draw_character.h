#pragma once
#include <cstdint>

#include "model/character.h"
#include "platform/dx7/records.h"
#include "render/skeleton_lines.h"

namespace marionette {

// What one draw call of a whole mesh hands the device: `upper bound` vertices
// from element 0 and `upper bound` indices from the index list's first
// element. Each range is checked in its list: one the list does not hold
// raises IndexOutOfRange, as does an empty list.
struct MeshHandOver {
  const D3DLVERTEX* vertices;
  std::int32_t vertex_count;
  const std::int16_t* indices;
  std::int32_t index_count;
};
MeshHandOver HandOver(const MeshRecord& mesh);

// Draws `model` posed by `state` at `position` turned by `angle` radians in
// render mode `render_mode`: first the skeleton lines are rebuilt into
// `lines` and `line_count` (BuildSkeletonLines), whatever the mode; then,
// unless the mode is 2, each bone's mesh with the texture BodyTextures and
// PartTexture choose for its bone number; in modes 1 and 2 the skeleton
// lines. The fill mode is the caller's.
void DrawCharacter(const ModelRecord& model, const PlaybackState& state, std::int16_t render_mode,
                   const D3DVECTOR& position, float angle, core::IndexedList<D3DLVERTEX>& lines,
                   std::int16_t& line_count);

// The same of a character in its own render mode, with a line list of one's own.
void DrawCharacter(const Character& character, const D3DVECTOR& position, float angle,
                   SkeletonLineList& lines);

// The demo's: model slot `model`, playback slot `slot` (both 1: the skeleton
// lines are those of slot 1), RenderMode, SkeletonLines and SkeletonLineCount.
void DrawCharacter(std::int16_t model, const D3DVECTOR& position, float angle, std::int16_t slot);

}  // namespace marionette
