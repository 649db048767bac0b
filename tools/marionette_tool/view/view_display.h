#pragma once
// The viewer's display on the program's own DirectX objects, at the window's
// pixel size: the ground and the character drawn as the demo draws them.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/indexed_list.h"
#include "graphics/device_setup.h"
#include "model/character.h"
#include "platform/dx7/display.h"
#include "platform/dx7/records.h"
#include "render/skeleton_lines.h"
#include "view/orbit_camera.h"

class DirectDrawSurface7;
namespace platform {
struct StdPicture;
}

namespace marionette::tool {

// What the viewer draws besides the character, made with its display: the
// ground's square and picture, and the line list of the character's
// skeleton. The DirectX objects and the body textures are the program's
// own, set up as the demo sets them up.
class ViewerScene {
 public:
  // The whole set-up on `window` at `size`, the ground without its picture.
  // Failures end the run (ProgramEnd).
  void Open(HWND window, DisplaySize size);

  // The body pictures and the ground's from `folder`, under the demo's
  // names. Returns one line for each picture that could not be used: its
  // parts are drawn untextured.
  std::vector<std::string> LoadPictures(const std::string& folder);
  // The body pictures given (texture slots 1 to 3) and the ground's from
  // `ground_folder`, the same way.
  std::vector<std::string> UsePictures(const std::array<platform::StdPicture, 3>& body,
                                       const std::string& ground_folder);

  // Clears the back buffer and draws the ground and, when there is one,
  // `character` at the origin in its render mode. Returns the triangles
  // handed to the device.
  std::int64_t Draw(const D3DMATRIX& view, const D3DMATRIX& projection, const Character* character);

 private:
  void LoadGround(const std::string& folder, std::vector<std::string>& missing);

  std::shared_ptr<DirectDrawSurface7> ground_texture_;
  core::IndexedList<D3DLVERTEX> ground_verts_{0, 5};
  SkeletonLineList skeleton_;
};

// Primary, BackBuffer, the depth buffer and Device made anew at `size`; the
// textures stay.
void ResizeViewerDisplay(DisplaySize size);

// The sphere around the posed character's vertices (the origin when it has none).
Bounds FigureBounds(const Character& character);

// The character's joint positions in the world, for bone labels.
D3DMATRIX CharacterWorld();

}  // namespace marionette::tool
