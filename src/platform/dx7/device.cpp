/*
 * A software rendering device with the Direct3D 7 interface: it keeps render states, transforms,
 * texture, target and viewport, and turns clears and draw calls into work for a rasteriser.
 * Setters check their values and store them; Draw later reads them together into one raster state.
 * Clears and draws may still be unfinished when the call returns, so the surfaces they touch are
 * noted in a pending set, which is finished at the end of a scene, on a change of target, or at
 * once while the target has a drawing context out. Refused requests raise PlatformError, and
 * drawing needs an open scene.
 */
#include "platform/dx7/device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/errors.h"
#include "platform/dx7/enumerations.h"
#include "platform/dx7/index_check.h"
#include "platform/dx7/matrix.h"
#include "platform/dx7/surface.h"

namespace {

using platform::raster::Cull;
using platform::raster::DepthMode;
using platform::raster::Fill;
using platform::raster::Primitive;

// Never returns, which lets the getters end in a call to it without a return value, and lets Draw
// leave its primitive unset in the refused case.
[[noreturn]] void Fail(const char* operation, const std::string& reason) {
  throw core::PlatformError(operation, reason);
}

// Throws before the caller's assignment is reached, so a refused value leaves the earlier state in
// force.
void RequireOneOf(const char* operation, std::uint32_t value, std::initializer_list<std::uint32_t> allowed) {
  if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
    Fail(operation, "value " + std::to_string(value) + " is not supported");
  }
}

// Keeps the top 5, 6 and 5 bits of red, green and blue and drops alpha. 0x00FF8040 gives 31, 32
// and 8, packed as 0xFC08.
std::uint16_t ToRgb565(D3DCOLOR c) {
  return static_cast<std::uint16_t>((c >> 19 & 0x1F) << 11 | (c >> 10 & 0x3F) << 5 | (c >> 3 & 0x1F));
}

}  // namespace

Direct3DDevice7::Direct3DDevice7(std::string guid, std::shared_ptr<DirectDrawSurface7> target,
                                 std::vector<DDPIXELFORMAT> texture_formats)
    : guid_(std::move(guid)),
      texture_formats_(std::move(texture_formats)),
      world_(platform::IdentityMatrix()),
      view_(platform::IdentityMatrix()),
      projection_(platform::IdentityMatrix()),
      drawer_(platform::ThreadsFromEnvironment()) {
  // Has to come first: it refuses a null or unsuitable target, and the lines below dereference
  // target_.
  SetRenderTarget(std::move(target));
  // The depth test starts on only if this first target has a depth buffer. A later SetRenderTarget
  // does not adjust the state.
  states_.z_enable = target_->DepthBuffer() ? D3DZB_TRUE : D3DZB_FALSE;
  viewport_ = {0, 0, std::uint32_t(target_->Width()), std::uint32_t(target_->Height()), 0.0f, 1.0f};
}

// Switch-like states take any nonzero value as on and read back as 1, while the enumerated ones
// accept only the listed values. Combinations are not judged here, since states arrive one at a
// time in any order; Draw checks blending and lighting when they take effect.
void Direct3DDevice7::SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value) {
  const char* op = "SetRenderState";
  switch (state) {
    case D3DRENDERSTATE_ZENABLE: RequireOneOf(op, value, {D3DZB_FALSE, D3DZB_TRUE}); states_.z_enable = value; return;
    case D3DRENDERSTATE_ZWRITEENABLE: states_.z_write = value != 0; return;
    case D3DRENDERSTATE_FILLMODE: RequireOneOf(op, value, {D3DFILL_WIREFRAME, D3DFILL_SOLID}); states_.fill = value; return;
    case D3DRENDERSTATE_SHADEMODE: RequireOneOf(op, value, {D3DSHADE_FLAT}); states_.shade = value; return;
    case D3DRENDERSTATE_SRCBLEND: RequireOneOf(op, value, {D3DBLEND_ONE, D3DBLEND_SRCALPHA}); states_.source_blend = value; return;
    case D3DRENDERSTATE_DESTBLEND: RequireOneOf(op, value, {D3DBLEND_ZERO, D3DBLEND_ONE}); states_.destination_blend = value; return;
    case D3DRENDERSTATE_CULLMODE: RequireOneOf(op, value, {D3DCULL_NONE, D3DCULL_CW, D3DCULL_CCW}); states_.cull = value; return;
    case D3DRENDERSTATE_ALPHABLENDENABLE: states_.alpha_blend = value != 0; return;
    case D3DRENDERSTATE_LIGHTING: states_.lighting = value != 0; return;
    case D3DRENDERSTATE_AMBIENT: states_.ambient = value; return;
  }
  Fail(op, "render state " + std::to_string(std::uint32_t(state)) + " is not supported");
}

std::uint32_t Direct3DDevice7::GetRenderState(D3DRENDERSTATETYPE state) const {
  switch (state) {
    case D3DRENDERSTATE_ZENABLE: return states_.z_enable;
    case D3DRENDERSTATE_ZWRITEENABLE: return states_.z_write;
    case D3DRENDERSTATE_FILLMODE: return states_.fill;
    case D3DRENDERSTATE_SHADEMODE: return states_.shade;
    case D3DRENDERSTATE_SRCBLEND: return states_.source_blend;
    case D3DRENDERSTATE_DESTBLEND: return states_.destination_blend;
    case D3DRENDERSTATE_CULLMODE: return states_.cull;
    case D3DRENDERSTATE_ALPHABLENDENABLE: return states_.alpha_blend;
    case D3DRENDERSTATE_LIGHTING: return states_.lighting;
    case D3DRENDERSTATE_AMBIENT: return states_.ambient;
  }
  Fail("GetRenderState", "render state " + std::to_string(std::uint32_t(state)) + " is not supported");
}

// The filters are stored as given and become two linear-or-point flags in Draw.
void Direct3DDevice7::SetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                           std::uint32_t value) {
  const char* op = "SetTextureStageState";
  if (stage != 0) Fail(op, "the device has one texture stage");
  switch (type) {
    case D3DTSS_MAGFILTER: RequireOneOf(op, value, {D3DTFG_POINT, D3DTFG_LINEAR}); states_.magnify = value; return;
    case D3DTSS_MINFILTER: RequireOneOf(op, value, {D3DTFN_POINT, D3DTFN_LINEAR}); states_.minify = value; return;
  }
  Fail(op, "stage state " + std::to_string(std::uint32_t(type)) + " is not supported");
}

void Direct3DDevice7::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX& matrix) {
  switch (type) {
    case D3DTRANSFORMSTATE_WORLD: world_ = matrix; return;
    case D3DTRANSFORMSTATE_VIEW: view_ = matrix; return;
    case D3DTRANSFORMSTATE_PROJECTION: projection_ = matrix; return;
  }
  Fail("SetTransform", "transform " + std::to_string(std::uint32_t(type)) + " is not supported");
}

// An unsupported type throws before `matrix` is written, so the caller's value survives.
void Direct3DDevice7::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX& matrix) const {
  switch (type) {
    case D3DTRANSFORMSTATE_WORLD: matrix = world_; return;
    case D3DTRANSFORMSTATE_VIEW: matrix = view_; return;
    case D3DTRANSFORMSTATE_PROJECTION: matrix = projection_; return;
  }
  Fail("GetTransform", "transform " + std::to_string(std::uint32_t(type)) + " is not supported");
}

// A null texture is accepted and unbinds the current one; Draw then hands the rasteriser no
// texture. The device shares ownership, so a bound texture outlives the caller's own pointer.
void Direct3DDevice7::SetTexture(std::uint32_t stage, std::shared_ptr<DirectDrawSurface7> texture) {
  if (stage != 0) Fail("SetTexture", "the device has one texture stage");
  if (texture && (texture->Caps().dwCaps & DDSCAPS_TEXTURE) == 0) {
    Fail("SetTexture", "not a texture surface");
  }
  texture_ = std::move(texture);
}

void Direct3DDevice7::SetRenderTarget(std::shared_ptr<DirectDrawSurface7> target) {
  if (!target || (target->Caps().dwCaps & DDSCAPS_3DDEVICE) == 0 ||
      target->Format() != platform::PixelFormat::Rgb565) {
    Fail("SetRenderTarget", "not an RGB565 surface with DDSCAPS_3DDEVICE");
  }
  // Work queued for the old target is finished before the device lets go of it. The checks above
  // come first, so a refused target changes nothing.
  pending_.Finish();
  target_ = std::move(target);
}

// Stored only if it is non-empty, lies inside the current target and has a depth range ordered
// within 0 to 1.
void Direct3DDevice7::SetViewport(const D3DVIEWPORT7& v) {
  // Summed in 64 bits, because a 32-bit sum could wrap: 4294967295 + 2 would become 1 and pass as
  // inside the target.
  const std::uint64_t right = std::uint64_t{v.dwX} + v.dwWidth, bottom = std::uint64_t{v.dwY} + v.dwHeight;
  // The depth range is tested as a negated condition so that a NaN bound, for which comparisons
  // are false, is refused too.
  if (v.dwWidth == 0 || v.dwHeight == 0 || right > std::uint64_t(target_->Width()) ||
      bottom > std::uint64_t(target_->Height()) || !(v.dvMinZ >= 0 && v.dvMinZ <= v.dvMaxZ && v.dvMaxZ <= 1)) {
    Fail("SetViewport", "viewport outside the render target");
  }
  viewport_ = v;
}

void Direct3DDevice7::GetViewport(D3DVIEWPORT7& viewport) const { viewport = viewport_; }

// Repeats the bounds check of SetViewport because SetRenderTarget keeps the viewport: one of 640
// by 480 no longer fits after a change to a target of 320 by 240.
void Direct3DDevice7::RequireTarget(const char* operation, bool with_depth) const {
  if (std::uint64_t{viewport_.dwX} + viewport_.dwWidth > std::uint64_t(target_->Width()) ||
      std::uint64_t{viewport_.dwY} + viewport_.dwHeight > std::uint64_t(target_->Height())) {
    Fail(operation, "the viewport lies outside the render target");
  }
  if (with_depth && !target_->DepthBuffer()) Fail(operation, "the render target has no depth buffer");
}

// The result holds raw pointers into the surfaces' pixel buffers and owns nothing. Rows are
// packed, so the width also serves as the pitch. Without depth the depth pointer stays null.
platform::raster::Target Direct3DDevice7::RasterTarget(const char* operation, bool with_depth) const {
  RequireTarget(operation, with_depth);
  platform::PixelBuffer& colour = target_->DevicePixels();
  platform::raster::Target t{colour.pixels.data(), colour.width, colour.width, colour.height, nullptr, 0};
  if (with_depth) {
    platform::PixelBuffer& values = target_->DepthBuffer()->DevicePixels();
    t.depth = values.pixels.data();
    t.depth_pitch = values.width;
  }
  return t;
}

// Needs no open scene. The last parameter, the stencil value, is ignored, as a stencil flag is
// refused.
void Direct3DDevice7::Clear(std::int32_t count, const D3DRECT* rects, std::uint32_t flags,
                            D3DCOLOR colour, float z, std::uint32_t) {
  const char* op = "Clear";
  if ((flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER)) != 0) Fail(op, "the device has no stencil buffer");
  if (count < 0 || (count > 0 && rects == nullptr)) Fail(op, "no rectangles handed over");
  const bool with_depth = (flags & D3DCLEAR_ZBUFFER) != 0;
  const platform::raster::Target target = RasterTarget(op, with_depth);
  // Maps 0 to 1 onto the 16-bit depth range, clamping first so the result fits: 0.5 gives 32767.5,
  // rounded to 32768, and 2.0 gives 65535.
  const auto depth = static_cast<std::uint16_t>(std::lround(std::clamp(z, 0.0f, 1.0f) * 65535.0f));
  const D3DRECT whole{std::int32_t(viewport_.dwX), std::int32_t(viewport_.dwY),
                      std::int32_t(viewport_.dwX + viewport_.dwWidth),
                      std::int32_t(viewport_.dwY + viewport_.dwHeight)};
  // A count of 0 still makes one pass, which clears the whole viewport.
  for (std::int32_t i = 0; i < std::max(count, 1); ++i) {
    D3DRECT r = whole;
    if (count > 0) {
      // Clips to the viewport: with a viewport 640 wide, a rectangle from x 600 to 700 clears 600
      // to 640. One that lies wholly outside ends up empty and is skipped.
      r = {std::max(rects[i].x1, whole.x1), std::max(rects[i].y1, whole.y1),
           std::min(rects[i].x2, whole.x2), std::min(rects[i].y2, whole.y2)};
      if (r.x1 >= r.x2 || r.y1 >= r.y2) continue;
    }
    drawer_.Clear(target, {r.x1, r.y1, r.x2, r.y2, (flags & D3DCLEAR_TARGET) != 0, with_depth,
                           ToRgb565(colour), depth});
  }
  MarkPending(with_depth, false);
}

// Called after work is handed to the drawer, to record which surfaces it involves. Callers pass
// `with_depth` only after RequireTarget has found a depth buffer, and `with_texture` only with a
// texture bound, so no null surface is added.
void Direct3DDevice7::MarkPending(bool with_depth, bool with_texture) {
  if (!drawer_.Pending()) return;
  pending_.Add(target_);
  if (with_depth) pending_.Add(target_->DepthBuffer());
  if (with_texture) pending_.Add(texture_);
  // Whoever holds the target's drawing context draws in the order of the calls.
  if (target_->HasDC()) pending_.Finish();
}

// Scenes do not nest; a second begin without an end is an error.
void Direct3DDevice7::BeginScene() {
  if (in_scene_) Fail("BeginScene", "a scene has begun already");
  in_scene_ = true;
}

void Direct3DDevice7::EndScene() {
  if (!in_scene_) Fail("EndScene", "no scene has begun");
  in_scene_ = false;
  // Queued drawing is complete in the surfaces once the scene has ended.
  pending_.Finish();
}

void Direct3DDevice7::DrawPrimitive(D3DPRIMITIVETYPE type, std::uint32_t fvf, const void* vertices,
                                    std::int32_t vertex_count, std::uint32_t flags) {
  const char* op = "DrawPrimitive";
  if ((flags & ~D3DDP_WAIT) != 0) Fail(op, "unsupported flags");
  // Without indices, the vertex count doubles as the element count. Draw refuses a negative count
  // or missing vertices.
  Draw(op, type, fvf, vertices, vertex_count, nullptr, vertex_count);
}

void Direct3DDevice7::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, std::uint32_t fvf,
                                           const void* vertices, std::int32_t vertex_count,
                                           const std::int16_t* indices, std::int32_t index_count,
                                           std::uint32_t flags) {
  const char* op = "DrawIndexedPrimitive";
  if ((flags & ~D3DDP_WAIT) != 0) Fail(op, "unsupported flags");
  if (index_count < 0 || (index_count > 0 && indices == nullptr)) Fail(op, "no indices handed over");
  if (vertex_count < 0) Fail(op, "negative vertex count");
  // Indices are checked here, before anything is drawn, because Draw does not look at them. The
  // result equals index_count when all are good; with 4 vertices, an index of 4 or of -1 is
  // reported with its position.
  if (const std::int32_t i = platform::FirstBadIndex(indices, index_count, vertex_count); i < index_count) {
    Fail(op, "index " + std::to_string(indices[i]) + " at position " + std::to_string(i) +
                 " names no vertex of the " + std::to_string(vertex_count) + " handed over");
  }
  // Signed and unsigned 16-bit integers may alias; every index is >= 0.
  Draw(op, type, fvf, vertices, vertex_count, reinterpret_cast<const std::uint16_t*>(indices),
       index_count);
}

// Common end of both draw calls. `count` is the number of indices, or of vertices when `indices`
// is null. All state checks come before the rasteriser is called, so a refused call draws nothing.
void Direct3DDevice7::Draw(const char* op, D3DPRIMITIVETYPE type, std::uint32_t fvf,
                           const void* vertices, std::int32_t vertex_count,
                           const std::uint16_t* indices, std::int32_t count) {
  if (!in_scene_) Fail(op, "drawing outside BeginScene and EndScene");
  if (fvf != D3DFVF_LVERTEX && fvf != D3DFVF_TLVERTEX) Fail(op, "vertex format " + std::to_string(fvf) + " is not supported");
  if (vertex_count < 0 || (vertex_count > 0 && vertices == nullptr)) Fail(op, "no vertices handed over");
  Primitive primitive;
  switch (type) {
    case D3DPT_TRIANGLELIST:
      if (count % 3 != 0) Fail(op, "a triangle list needs a multiple of 3 vertices");
      primitive = Primitive::TriangleList;
      break;
    case D3DPT_TRIANGLESTRIP:
      // Zero passes as an empty draw; 3 vertices make one triangle and each further one adds
      // another.
      if (count == 1 || count == 2) Fail(op, "a triangle strip needs 3 vertices or more");
      primitive = Primitive::TriangleStrip;
      break;
    case D3DPT_LINELIST:
      if (count % 2 != 0) Fail(op, "a line list needs an even number of vertices");
      primitive = Primitive::LineList;
      break;
    default:
      Fail(op, "primitive type " + std::to_string(std::uint32_t(type)) + " is not supported");
  }
  const bool pretransformed = fvf == D3DFVF_TLVERTEX;
  // Vertices that are already transformed are exempt, so the lighting state matters only for the
  // untransformed format.
  if (!pretransformed && states_.lighting != 0) {
    Fail(op, "lighting is not supported: turn D3DRENDERSTATE_LIGHTING off");
  }
  // Factors ONE and ZERO give source * 1 + destination * 0, the plain source, so this pair is
  // drawn as unblended. With blending on, what remains supported is ONE or SRCALPHA added to the
  // destination.
  const bool blend = states_.alpha_blend != 0 && !(states_.source_blend == D3DBLEND_ONE &&
                                                   states_.destination_blend == D3DBLEND_ZERO);
  if (blend && states_.destination_blend != D3DBLEND_ONE) {
    Fail(op, "blending supports a destination factor of D3DBLEND_ONE only");
  }
  // Placed after the checks, so an empty draw still reports a bad format or state, but before the
  // target is looked at.
  if (count == 0) return;

  // With the depth test on, a target without a depth buffer makes RasterTarget fail.
  const bool depth = states_.z_enable == D3DZB_TRUE;
  const platform::raster::Target target = RasterTarget(op, depth);
  platform::raster::DrawState& d = draw_;
  if (!pretransformed) {
    // Direct3D multiplies row vectors from the left, so world comes first and projection last;
    // swapping the factors would change the result.
    const D3DMATRIX m = platform::MatrixProduct(platform::MatrixProduct(world_, view_), projection_);
    std::memcpy(d.transform.m, &m, sizeof m);
  }
  d.pretransformed = pretransformed;
  d.viewport = {int(viewport_.dwX), int(viewport_.dwY), int(viewport_.dwWidth),
                int(viewport_.dwHeight), viewport_.dvMinZ, viewport_.dvMaxZ};
  d.cull = states_.cull == D3DCULL_NONE ? Cull::None
           : states_.cull == D3DCULL_CW ? Cull::Clockwise
                                        : Cull::CounterClockwise;
  d.fill = states_.fill == D3DFILL_WIREFRAME ? Fill::Wireframe : Fill::Solid;
  d.pixels.texture = texture_ ? &texture_->SamplingView() : nullptr;
  // The write state counts only while the depth test is on; with the test off, depth is neither
  // compared nor written.
  d.pixels.depth = !depth ? DepthMode::Off : states_.z_write != 0 ? DepthMode::TestWrite : DepthMode::Test;
  d.pixels.blend = blend;
  d.pixels.blend_source_alpha = states_.source_blend == D3DBLEND_SRCALPHA;
  d.magnify_linear = states_.magnify == D3DTFG_LINEAR;
  d.minify_linear = states_.minify == D3DTFN_LINEAR;
  drawer_.Draw(target, d, primitive, vertices, vertex_count, indices, count);
  // Uses the values this draw was made with, so the depth buffer and texture are tracked only if
  // it involved them.
  MarkPending(depth, d.pixels.texture != nullptr);
}

// Each call makes a new enumeration object over the formats given at construction, so callers do
// not share one.
std::shared_ptr<Direct3DEnumPixelFormats> Direct3DDevice7::GetTextureFormatsEnum() const {
  return std::make_shared<Direct3DEnumPixelFormats>(texture_formats_);
}
