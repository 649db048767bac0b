#pragma once
#include <cstdint>

#include "model/model_records.h"
#include "platform/dx7/records.h"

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

// Draws the posed character of model slot `model`, playback slot `slot`, at
// `position` turned by `angle` radians: each bone's mesh with the texture
// chosen for its bone number (unless RenderMode is 2), and the skeleton
// lines in RenderMode 1 and 2.
void DrawCharacter(std::int16_t model, const D3DVECTOR& position, float angle, std::int16_t slot);

}  // namespace marionette
