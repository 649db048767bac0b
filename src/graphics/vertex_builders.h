#pragma once
// Builders of the vertex records the device draws. Numbers of any kind are
// taken as double and narrowed to the nearest 32-bit float (one that does
// not fit raises core::FloatingPoint).
#include <cstdint>

#include "core/indexed_list.h"
#include "platform/dx7/records.h"

namespace marionette {

// x, y, z of the position; colour as both diffuse and specular.
D3DLVERTEX MakeLVertex(const D3DVECTOR& position, D3DCOLOR colour, double tu, double tv);
D3DCOLORVALUE MakeColorValue(double r, double g, double b, double a);
// Colours packed by the root object's CreateColorRGBA.
D3DTLVERTEX MakeTLVertex(double sx, double sy, double sz, double rhw, const D3DCOLORVALUE& colour,
                         const D3DCOLORVALUE& specular, double tu, double tv);

// A screen-aligned rectangle, edges given as fractions of the viewport,
// textured once over, white, at depth 0 with rhw 0.5, into slots base + 1 to
// base + 4 in strip order (top-left, top-right, bottom-left, bottom-right).
// The slots are written in the order base + 1, + 2, + 4, + 3, each checked
// before its write.
void BuildOverlayQuad(double left, double top, double right, double bottom, std::int16_t base,
                      core::IndexedList<D3DTLVERTEX>& list);

}  // namespace marionette
