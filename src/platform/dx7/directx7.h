#pragma once
// The root object: colour packing, matrix and vector utilities, the clock,
// and the creation of the DirectDraw object.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/dx7/records.h"

class DirectDraw7;

class DirectX7 {
 public:
  // The DirectDraw object of the display driver named by its GUID string;
  // "" is the default (and only) driver.
  std::shared_ptr<DirectDraw7> DirectDrawCreate(std::string_view guid) const;

  // Packs components in [0, 1] into ARGB, each times 255 rounded to nearest.
  D3DCOLOR CreateColorRGBA(float r, float g, float b, float a) const;

  void IdentityMatrix(D3DMATRIX& m) const;
  // dest = a x b, the ordinary 4 x 4 product in 32-bit floats.
  void MatrixMultiply(D3DMATRIX& dest, const D3DMATRIX& a, const D3DMATRIX& b) const;

  // v turned about the unit axis by `angle` radians in the right-hand sense,
  // scaled to unit length; a zero vector stays zero.
  void VectorRotate(D3DVECTOR& result, const D3DVECTOR& v, const D3DVECTOR& axis,
                    float angle) const;

  // A left-handed perspective projection: the same scale on both axes,
  // cot(field_of_view / 2); depth 0 at the near plane and 1 at the far one.
  void ProjectionMatrix(D3DMATRIX& m, float near_plane, float far_plane, float field_of_view) const;
  // A left-handed view from `eye` towards `target` with `up` as the vertical,
  // turned by `roll` radians about the line of sight; raises PlatformError
  // when eye and target coincide or up lies along the line of sight.
  void ViewMatrix(D3DMATRIX& m, const D3DVECTOR& eye, const D3DVECTOR& target, const D3DVECTOR& up,
                  float roll) const;

  // Milliseconds of the window system's tick clock.
  std::int32_t TickCount() const;
};
