#include "platform/dx7/directx7.h"

#include <cmath>

#include "platform/window/tick_clock.h"

namespace {

std::uint32_t PackComponent(float value, int shift) {
  const float clamped = value < 0 ? 0.0f : (value > 1 ? 1.0f : value);
  return static_cast<std::uint32_t>(std::lround(clamped * 255.0f)) << shift;
}

}  // namespace

D3DCOLOR DirectX7::CreateColorRGBA(float r, float g, float b, float a) const {
  return PackComponent(a, 24) | PackComponent(r, 16) | PackComponent(g, 8) | PackComponent(b, 0);
}

void DirectX7::IdentityMatrix(D3DMATRIX& m) const {
  m = D3DMATRIX{};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
}

void DirectX7::MatrixMultiply(D3DMATRIX& dest, const D3DMATRIX& a, const D3DMATRIX& b) const {
  D3DMATRIX product;  // dest may be a or b
  for (int row = 1; row <= 4; ++row) {
    for (int column = 1; column <= 4; ++column) {
      product.At(row, column) = a.At(row, 1) * b.At(1, column) + a.At(row, 2) * b.At(2, column) +
                                a.At(row, 3) * b.At(3, column) + a.At(row, 4) * b.At(4, column);
    }
  }
  dest = product;
}

void DirectX7::VectorRotate(D3DVECTOR& result, const D3DVECTOR& v, const D3DVECTOR& axis,
                            float angle) const {
  // Rodrigues' formula in double precision: v cos + (a x v) sin + a (a . v)(1 - cos).
  double c = 1.0, s = 0.0;
  if (angle != 0.0f) {
    c = std::cos(double{angle});
    s = std::sin(double{angle});
  }
  const double ax = axis.x, ay = axis.y, az = axis.z;
  const double vx = v.x, vy = v.y, vz = v.z;
  const double along = (ax * vx + ay * vy + az * vz) * (1.0 - c);
  const double x = vx * c + (ay * vz - az * vy) * s + ax * along;
  const double y = vy * c + (az * vx - ax * vz) * s + ay * along;
  const double z = vz * c + (ax * vy - ay * vx) * s + az * along;
  const double length = std::sqrt(x * x + y * y + z * z);
  if (length == 0.0) {
    result = D3DVECTOR{};
    return;
  }
  result = D3DVECTOR{static_cast<float>(x / length), static_cast<float>(y / length),
                     static_cast<float>(z / length)};
}

std::int32_t DirectX7::TickCount() const { return platform::ReadTickClock(); }
