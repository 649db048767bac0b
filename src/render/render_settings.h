#pragma once
// What the character drawing draws and with which textures; filled by the
// frame loop.
#include <cstdint>
#include <memory>

#include "core/indexed_list.h"

class DirectDrawSurface7;

namespace marionette {

// 0 solid body parts; 1 wireframe body parts and skeleton lines; 2 lines only.
extern std::int16_t RenderMode;
// Texture slots 0 to 10; an empty slot draws without a texture.
extern core::IndexedList<std::shared_ptr<DirectDrawSurface7>> BodyTextures;
// The slot of BodyTextures for each bone number, 0 to 20.
extern core::IndexedList<std::int16_t> PartTexture;

}  // namespace marionette
