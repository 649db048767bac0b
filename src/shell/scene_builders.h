#pragma once
// The scene's fixed pieces, made from the values in scene.h: the textures the
// frame loop loads once and the two quads it draws every frame.
#include <memory>
#include <string>

#include "core/indexed_list.h"
#include "platform/dx7/records.h"

class DirectDrawSurface7;

namespace marionette {

// The full path of one of the program's files in its folder.
std::string ProgramFile(const char* name);

// The head, skin and foot textures into BodyTextures 1 to 3, and the table
// from bone number to texture slot.
void LoadBodyTextures();
// The table alone: the head on slot 1, the feet on 3, every other part on 2.
void SetPartTextures();
// The ground's picture stretched to its fixed size; the title's at its own.
std::shared_ptr<DirectDrawSurface7> LoadGroundTexture();
std::shared_ptr<DirectDrawSurface7> LoadTitleTexture();

// The ground square, white, into slots 1 to 4 in strip order.
void BuildGroundSquare(core::IndexedList<D3DLVERTEX>& corners);
// The title's screen rectangle into slots 1 to 4 in strip order.
void BuildTitleQuad(core::IndexedList<D3DTLVERTEX>& corners);

}  // namespace marionette
