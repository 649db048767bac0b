#pragma once
#include <cstdint>

#include "platform/dx7/records.h"

namespace marionette {

// Draws the posed character of model slot `model`, playback slot `slot`, at
// `position` turned by `angle` radians: each bone's mesh with the texture
// chosen for its bone number (unless RenderMode is 2), and the skeleton
// lines in RenderMode 1 and 2.
void DrawCharacter(std::int16_t model, const D3DVECTOR& position, float angle, std::int16_t slot);

}  // namespace marionette
