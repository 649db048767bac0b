/*
 * Fills in the vertex and colour records the device draws, narrowing every double through
 * core::ToFloat. BuildOverlayQuad scales viewport fractions to screen positions and passes each
 * corner through MakeColorValue and MakeTLVertex, which packs both colours through DxRoot(). The
 * quad depends on the shared Viewport, so its size must be set before the call.
 */
#include "graphics/vertex_builders.h"

#include "core/checked.h"
#include "graphics/device_setup.h"
#include "graphics/dx_root.h"

namespace marionette {

D3DLVERTEX MakeLVertex(const D3DVECTOR& position, D3DCOLOR colour, double tu, double tv) {
  D3DLVERTEX v;
  v.x = position.x;
  v.y = position.y;
  v.z = position.z;
  v.dwReserved = 0;
  v.color = colour;
  v.specular = colour;
  v.tu = core::ToFloat(tu);
  v.tv = core::ToFloat(tv);
  return v;
}

D3DCOLORVALUE MakeColorValue(double r, double g, double b, double a) {
  return {core::ToFloat(r), core::ToFloat(g), core::ToFloat(b), core::ToFloat(a)};
}

D3DTLVERTEX MakeTLVertex(double sx, double sy, double sz, double rhw, const D3DCOLORVALUE& colour,
                         const D3DCOLORVALUE& specular, double tu, double tv) {
  D3DTLVERTEX v;
  v.sx = core::ToFloat(sx);
  v.sy = core::ToFloat(sy);
  v.sz = core::ToFloat(sz);
  v.rhw = core::ToFloat(rhw);
  v.color = DxRoot().CreateColorRGBA(colour.r, colour.g, colour.b, colour.a);
  v.specular = DxRoot().CreateColorRGBA(specular.r, specular.g, specular.b, specular.a);
  v.tu = core::ToFloat(tu);
  v.tv = core::ToFloat(tv);
  return v;
}

void BuildOverlayQuad(double left, double top, double right, double bottom, std::int16_t base,
                      core::IndexedList<D3DTLVERTEX>& list) {
  // With a viewport 640 wide, left 0.25 and right 0.75 become x 160 and 480. Nothing clamps the
  // fractions, so values outside 0 to 1 give corners off the screen.
  const double x_left = Viewport.dwWidth * left, y_top = Viewport.dwHeight * top;
  const double x_right = Viewport.dwWidth * right, y_bottom = Viewport.dwHeight * bottom;
  const auto corner = [](double x, double y, double tu, double tv) {
    const D3DCOLORVALUE colour = MakeColorValue(1, 1, 1, 1);
    const D3DCOLORVALUE specular = MakeColorValue(1, 1, 1, 1);
    return MakeTLVertex(x, y, 0, 0.5, colour, specular, tu, tv);
  };
  // The right side of an assignment is evaluated first, so each corner is complete before its slot
  // is looked up. A fault at a later slot leaves the earlier ones written.
  list[core::Add16(base, 1)] = corner(x_left, y_top, 0, 0);
  list[core::Add16(base, 2)] = corner(x_right, y_top, 1, 0);
  list[core::Add16(base, 4)] = corner(x_right, y_bottom, 1, 1);
  list[core::Add16(base, 3)] = corner(x_left, y_bottom, 0, 1);
}

}  // namespace marionette
