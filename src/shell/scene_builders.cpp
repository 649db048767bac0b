/*
 * Makes the textures and quads that LoadScene asks for, using the values of scene.h. File names
 * are joined to AppPath, which must be set before any picture is loaded.
 */
#include "shell/scene_builders.h"

#include "graphics/dx_root.h"
#include "graphics/texture_loader.h"
#include "graphics/vertex_builders.h"
#include "maths/mmaths.h"
#include "render/render_settings.h"
#include "shell/form1.h"
#include "shell/scene.h"

namespace marionette {
namespace {

// Every corner lies at height 0.
void SetGroundCorner(core::IndexedList<D3DLVERTEX>& corners, std::int16_t slot, double x, double z,
                     double tu, double tv) {
  corners[slot] = MakeLVertex(MakeVector(x, 0, z), DxRoot().CreateColorRGBA(1, 1, 1, 1), tu, tv);
}

}  // namespace

std::string ProgramFile(const char* name) { return AppPath + "/" + name; }

void LoadBodyTextures() {
  // SetPartTextures reads entries 0 to kMaxDrawnBones inclusive, so the table needs one entry more
  // than that number.
  static_assert(kPartTextureSlots.size() == kMaxDrawnBones + 1);
  // Starts at 1 because slot 0 has a null name, which ProgramFile could not append.
  for (std::int16_t slot = 1; slot < std::int16_t{kBodyPictures.size()}; ++slot) {
    BodyTextures[slot] = CreateTexture(ProgramFile(kBodyPictures[slot]), 0, 0, 0);
  }
  SetPartTextures();
}

void SetPartTextures() {
  for (std::int16_t part = 0; part <= kMaxDrawnBones; ++part) {
    PartTexture[part] = kPartTextureSlots[static_cast<std::size_t>(part)];
  }
}

std::shared_ptr<DirectDrawSurface7> LoadGroundTexture() {
  return CreateTexture(ProgramFile(kGroundPicture), 0, kGroundTextureSize, kGroundTextureSize);
}

std::shared_ptr<DirectDrawSurface7> LoadTitleTexture() {
  return CreateTexture(ProgramFile(kTitlePicture), 0, 0, 0);
}

void BuildGroundSquare(core::IndexedList<D3DLVERTEX>& corners) {
  constexpr double h = kGroundHalfSize;
  // Read by slot, the corners run (500, -500), (-500, -500), (500, 500), (-500, 500) in x and z.
  // The strip's triangles 1-2-3 and 2-3-4 then share a diagonal and cover the square; another
  // order would leave a gap.
  SetGroundCorner(corners, 2, -h, -h, 0, 0);
  SetGroundCorner(corners, 1, h, -h, 1, 0);
  SetGroundCorner(corners, 4, -h, h, 0, 1);
  SetGroundCorner(corners, 3, h, h, 1, 1);
}

void BuildTitleQuad(core::IndexedList<D3DTLVERTEX>& corners) {
  BuildOverlayQuad(kTitleLeft, kTitleTop, kTitleRight, kTitleBottom, 0, corners);
}

}  // namespace marionette
