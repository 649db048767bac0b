#pragma once
// The same scene through OSMesa's llvmpipe with fixed-function OpenGL, set
// up to match marionette's device: the scene's size in RGB565 with 16-bit depth, rows
// top to bottom, pixel centres at integer coordinates, depth 0 to 1,
// counter-clockwise screen winding culled, flat shading from the first
// vertex, bilinear wrapped textures modulated by the vertex colour.
#include <GL/osmesa.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/pixels.h"
#include "scene_frame.h"
#include "scene_workloads.h"

namespace marionette {

class LlvmpipeScene {
 public:
  // Makes the context current in this thread and loads the scene's textures.
  explicit LlvmpipeScene(const SceneFrame& scene);
  ~LlvmpipeScene();
  LlvmpipeScene(const LlvmpipeScene&) = delete;
  LlvmpipeScene& operator=(const LlvmpipeScene&) = delete;

  // Draws one frame and returns once glFinish has put it into Picture().
  void Draw(const SceneWorkload& workload);
  platform::PixelView Picture() const;
  // What OpenGL says it renders with (llvmpipe and its LLVM version).
  std::string Renderer() const;

 private:
  void UploadTexture(const std::shared_ptr<DirectDrawSurface7>& surface);
  void BindTexture(const std::shared_ptr<DirectDrawSurface7>& surface) const;
  void DrawGround() const;
  void DrawBodyParts() const;
  void DrawSkeleton() const;
  void DrawTitle() const;

  const SceneFrame& scene_;
  OSMesaContext context_;
  std::vector<std::uint16_t> colour_;
  D3DMATRIX projection_, screen_projection_;  // GL clip space from view space and from screen
  std::vector<D3DMATRIX> part_model_views_;
  D3DMATRIX skeleton_model_view_;
  std::vector<std::pair<const DirectDrawSurface7*, GLuint>> textures_;
};

}  // namespace marionette
