#pragma once
// Vector and matrix helpers. Points are row vectors, so each builder returns
// its input matrix times one more elementary matrix: the first transform
// appended acts first.
#include "core/checked.h"
#include "platform/dx7/records.h"

namespace marionette {

// The builders' shared elementary matrix; holds the last one built.
extern D3DMATRIX ScratchMatrix;
// All zero, as before the first builder runs.
void ResetScratchMatrix();

// Each value narrowed to the nearest 32-bit float. Inline: the animation
// step makes two of these per bone.
inline D3DVECTOR MakeVector(double x, double y, double z) {
  return D3DVECTOR{core::ToFloat(x), core::ToFloat(y), core::ToFloat(z)};
}
inline D3DVECTOR VecSubtract(const D3DVECTOR& a, const D3DVECTOR& b) {
  return MakeVector(double{a.x} - b.x, double{a.y} - b.y, double{a.z} - b.z);
}

void MatIdentity(D3DMATRIX& m);
// b x a, as the platform's product computes it.
D3DMATRIX MatMultiply(const D3DMATRIX& a, const D3DMATRIX& b);
D3DMATRIX MatTranslate(const D3DMATRIX& m, float x, float y, float z);
D3DMATRIX MatScale(const D3DMATRIX& m, float x, float y, float z);
// m x Rx(ax) x Ry(ay) x Rz(az), angles in degrees; a zero angle adds no factor.
D3DMATRIX MatRotate(const D3DMATRIX& m, float ax, float ay, float az);

}  // namespace marionette
