/*
 * Holds the character drawing's shared settings and puts them back to their starting state.
 */
#include "render/render_settings.h"

namespace marionette {
namespace {

constexpr std::size_t kTextureSlots = 11;
// One more than the highest bone number, as slots count from 0: 21 for bones 0 to 20.
constexpr std::size_t kPartTextureSlots = kMaxDrawnBones + 1;

}  // namespace

std::int16_t RenderMode = 0;
core::IndexedList<std::shared_ptr<DirectDrawSurface7>> BodyTextures(0, kTextureSlots);
core::IndexedList<std::int16_t> PartTexture(0, kPartTextureSlots);

void ResetRenderSettings() {
  RenderMode = 0;
  BodyTextures.Redim(0, kTextureSlots);
  PartTexture.Redim(0, kPartTextureSlots);
}

}  // namespace marionette
