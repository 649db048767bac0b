#pragma once
// The Direct3D device: fixed-function states, transforms, stage 0's texture,
// the render target and viewport, and the draw calls, all carried out by the
// software rasterizer. Every draw call checks its counts and indices first.
// On large targets, clears and draws are kept and drawn by bands on a pool
// of threads the device starts (platform/raster/frame_drawer.h), the
// program's thread still the only caller: the drawing is finished at
// EndScene, when the target changes, and before anything else touches the
// pixels of a surface it uses (pending_surfaces.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dx7/constants.h"
#include "platform/dx7/records.h"
#include "platform/dx7/pending_surfaces.h"
#include "platform/raster/frame_drawer.h"

class DirectDrawSurface7;
class Direct3DEnumPixelFormats;

class Direct3DDevice7 {
 public:
  // Starts as the platform's device does: identity transforms, no texture,
  // the viewport on the whole target, depth testing on when the target has a
  // depth buffer, lighting on, solid fill, counter-clockwise culling.
  Direct3DDevice7(std::string guid, std::shared_ptr<DirectDrawSurface7> target,
                  std::vector<DDPIXELFORMAT> texture_formats);

  void SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value);
  std::uint32_t GetRenderState(D3DRENDERSTATETYPE state) const;
  void SetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type, std::uint32_t value);
  void SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX& matrix);
  void GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX& matrix) const;
  void SetTexture(std::uint32_t stage, std::shared_ptr<DirectDrawSurface7> texture);
  void SetRenderTarget(std::shared_ptr<DirectDrawSurface7> target);
  void SetViewport(const D3DVIEWPORT7& viewport);
  void GetViewport(D3DVIEWPORT7& viewport) const;

  // Sets the rectangles (all of the viewport when count is 0), cut to the
  // viewport, of the target to an ARGB colour and of the depth buffer to z.
  void Clear(std::int32_t count, const D3DRECT* rects, std::uint32_t flags, D3DCOLOR colour,
             float z, std::uint32_t stencil);
  void BeginScene();
  void EndScene();

  // Triangle lists and strips and line lists of D3DFVF_LVERTEX or
  // D3DFVF_TLVERTEX records, from `vertices` onwards.
  void DrawPrimitive(D3DPRIMITIVETYPE type, std::uint32_t fvf, const void* vertices,
                     std::int32_t vertex_count, std::uint32_t flags);
  // The same through 16-bit indices, each naming one of the vertex_count
  // records handed over.
  void DrawIndexedPrimitive(D3DPRIMITIVETYPE type, std::uint32_t fvf, const void* vertices,
                            std::int32_t vertex_count, const std::int16_t* indices,
                            std::int32_t index_count, std::uint32_t flags);

  std::shared_ptr<Direct3DEnumPixelFormats> GetTextureFormatsEnum() const;
  std::string GetDeviceGuid() const { return guid_; }

 private:
  struct States {
    std::uint32_t z_enable, z_write = 1, fill = D3DFILL_SOLID, shade = D3DSHADE_FLAT;
    std::uint32_t source_blend = D3DBLEND_ONE, destination_blend = D3DBLEND_ZERO;
    std::uint32_t cull = D3DCULL_CCW, alpha_blend = 0, lighting = 1, ambient = 0;
    std::uint32_t magnify = D3DTFG_POINT, minify = D3DTFN_POINT;
  };

  void Draw(const char* operation, D3DPRIMITIVETYPE type, std::uint32_t fvf, const void* vertices,
            std::int32_t vertex_count, const std::uint16_t* indices, std::int32_t index_count);
  void RequireTarget(const char* operation, bool with_depth) const;
  platform::raster::Target RasterTarget(const char* operation, bool with_depth) const;
  // After a clear or draw: the surfaces it used, if the drawer kept it.
  void MarkPending(bool with_depth, bool with_texture);

  std::string guid_;
  std::shared_ptr<DirectDrawSurface7> target_;
  std::shared_ptr<DirectDrawSurface7> texture_;
  std::vector<DDPIXELFORMAT> texture_formats_;
  States states_;
  D3DMATRIX world_, view_, projection_;
  D3DVIEWPORT7 viewport_;
  bool in_scene_ = false;
  platform::raster::DrawState draw_;
  platform::raster::FrameDrawer drawer_;
  PendingSurfaces pending_{drawer_};
};
