#pragma once
// What the character drawing draws and with which textures; filled by the
// frame loop.
#include <cstdint>
#include <memory>

#include "core/indexed_list.h"

class DirectDrawSurface7;

namespace marionette {

// The highest bone number the texture table has a slot for.
inline constexpr std::int16_t kMaxDrawnBones = 20;

// 0 solid body parts; 1 wireframe body parts and skeleton lines; 2 lines only.
extern std::int16_t RenderMode;
// Texture slots 0 to 10; an empty slot draws without a texture.
extern core::IndexedList<std::shared_ptr<DirectDrawSurface7>> BodyTextures;
// The slot of BodyTextures for each bone number, 0 to kMaxDrawnBones.
extern core::IndexedList<std::int16_t> PartTexture;

// Render mode 0, every texture slot empty and every bone on slot 0.
void ResetRenderSettings();

}  // namespace marionette
