#pragma once
// The program's scene as it stands in one frame, gathered once so that both
// marionette's device and another renderer can draw exactly the same thing.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/device_setup.h"
#include "platform/dx7/records.h"

class DirectDrawSurface7;

namespace marionette {

// One body part: the world matrix the character drawing sets for its bone,
// its texture (none when its slot is empty) and the vertex and index ranges
// it hands over.
struct ScenePart {
  D3DMATRIX world;
  std::shared_ptr<DirectDrawSurface7> texture;
  const D3DLVERTEX* vertices;
  std::int32_t vertex_count;
  const std::int16_t* indices;
  std::int32_t index_count;
};

struct SceneFrame {
  int frame = 0;
  int width = kDisplayWidth, height = kDisplayHeight;  // the picture's size
  D3DMATRIX view, projection;
  D3DVECTOR position;  // what the frame loop hands the character drawing
  float angle = 0;
  std::array<D3DLVERTEX, 4> ground;  // strip order, world space
  std::array<D3DTLVERTEX, 4> title;  // strip order, screen space
  std::shared_ptr<DirectDrawSurface7> ground_texture, title_texture;
  std::vector<ScenePart> parts;      // bones 1 to BoneCount
  D3DMATRIX skeleton_world;
  std::vector<D3DLVERTEX> skeleton_lines;  // two vertices per line
};

// Sets the program up on the offscreen window with the files in `folder`,
// runs its frames 1 to frame - 1 (16 ms each, no keys) and advances the
// animation by frame `frame`'s step; frame must be at least 2, the first
// frame drawn with the camera.
SceneFrame PrepareScene(const std::string& folder, int frame);

// The same scene at `size`, seen as the viewer starts: from the character's
// front, the figure two thirds of the picture's height. Makes the program's
// display and device anew at that size, with the camera set.
SceneFrame AtViewerSize(const SceneFrame& demo, DisplaySize size);

// Makes the program's display and device anew at the scene's size, with the
// scene's camera; the new device reads MARIONETTE_THREADS.
void RemakeDevice(const SceneFrame& scene);

}  // namespace marionette
