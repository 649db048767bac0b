#pragma once
// The viewer's display on the program's own DirectX objects, at the window's
// pixel size: the ground and the character drawn as the demo draws them.
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/device_setup.h"
#include "platform/dx7/display.h"
#include "platform/dx7/records.h"
#include "view/orbit_camera.h"

namespace marionette::tool {

// The whole set-up on `window` at `size`. Failures end the run (ProgramEnd).
void OpenViewerDisplay(HWND window, DisplaySize size);
// Primary, BackBuffer, the depth buffer and Device made anew at `size`; the
// textures stay.
void ResizeViewerDisplay(DisplaySize size);

// The body pictures and the ground's from `folder`, under the demo's names.
// Returns one line for each picture that could not be used: its parts are
// drawn untextured.
std::vector<std::string> LoadViewerPictures(const std::string& folder);

// Clears the back buffer and draws the ground and, when `character`, the
// character of slot 1 at the origin in RenderMode. Returns the triangles
// handed to the device.
std::int64_t DrawViewerScene(const D3DMATRIX& view, const D3DMATRIX& projection, bool character);

// The sphere around the posed character's vertices (the origin when it has none).
Bounds FigureBounds();

// The character's joint positions in the world, for bone labels.
D3DMATRIX CharacterWorld();

}  // namespace marionette::tool
