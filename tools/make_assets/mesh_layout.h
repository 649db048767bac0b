#pragma once
// Lays surfaces out as the character drawing hands them to the device: the
// vertex list from element 0 with the upper bound as its count (so the last
// element is a spare that is never drawn), and the index list from element 1
// with the upper bound as its count (so every index is drawn).
#include "model/model_records.h"
#include "surface.h"

namespace marionette::assets {

// Vertices 0 to n-1 are the surface's, element n a spare copy of the last.
MeshRecord PlainMesh(const Surface& surface);

// For a mesh whose texture holds two pictures side by side, folded after
// loading: elements 1 to u/2 go to the left picture, u/2+1 to u to the right
// one, element 0 is not folded. So element 0 is a spare, the front surface
// fills 1 onwards, the back surface u/2+1 onwards, and each half is padded
// with spares up to its end; the back half always ends in at least one spare,
// since element u is not drawn. No triangle uses a spare.
MeshRecord SplitMesh(const Surface& front, const Surface& back);

}  // namespace marionette::assets
