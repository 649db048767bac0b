#pragma once
// The root object: colour packing, matrix and vector utilities, the clock,
// and the creation of the DirectDraw object.
#include <cstdint>

#include "platform/dx7/records.h"

class DirectX7 {
 public:
  // Packs components in [0, 1] into ARGB, each times 255 rounded to nearest.
  D3DCOLOR CreateColorRGBA(float r, float g, float b, float a) const;

  void IdentityMatrix(D3DMATRIX& m) const;
  // dest = a x b, the ordinary 4 x 4 product in 32-bit floats.
  void MatrixMultiply(D3DMATRIX& dest, const D3DMATRIX& a, const D3DMATRIX& b) const;

  // v turned about the unit axis by `angle` radians in the right-hand sense,
  // scaled to unit length; a zero vector stays zero.
  void VectorRotate(D3DVECTOR& result, const D3DVECTOR& v, const D3DVECTOR& axis,
                    float angle) const;

  // Milliseconds of the window system's tick clock.
  std::int32_t TickCount() const;
};
