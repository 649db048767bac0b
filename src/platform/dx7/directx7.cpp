/*
 * Supplies the root object's helpers: packed colours, matrices, vector rotation, the tick count
 * and the creation of DirectDraw7. The matrix builders assume row vectors, so translation sits in
 * row 4, and a view space whose z axis points ahead. They calculate in double precision and narrow
 * to float on storing; invalid input throws before the output matrix is written.
 */
#include "platform/dx7/directx7.h"

#include <cmath>
#include <string>

#include "core/errors.h"
#include "platform/dx7/directdraw7.h"
#include "platform/dx7/matrix.h"
#include "platform/window/tick_clock.h"

namespace {

// Clamps to 0..1, then rounds to the nearest byte: 0.5 becomes 127.5 and so 128.
// CreateColorRGBA(1, 0.5, 0, 1) therefore gives 0xFFFF8000.
std::uint32_t PackComponent(float value, int shift) {
  const float clamped = value < 0 ? 0.0f : (value > 1 ? 1.0f : value);
  return static_cast<std::uint32_t>(std::lround(clamped * 255.0f)) << shift;
}

}  // namespace

D3DCOLOR DirectX7::CreateColorRGBA(float r, float g, float b, float a) const {
  return PackComponent(a, 24) | PackComponent(r, 16) | PackComponent(g, 8) | PackComponent(b, 0);
}

void DirectX7::IdentityMatrix(D3DMATRIX& m) const { platform::SetIdentity(m); }

void DirectX7::MatrixMultiply(D3DMATRIX& dest, const D3DMATRIX& a, const D3DMATRIX& b) const {
  dest = platform::MatrixProduct(a, b);  // dest may be a or b: the product is made first
}

void DirectX7::VectorRotate(D3DVECTOR& result, const D3DVECTOR& v, const D3DVECTOR& axis,
                            float angle) const {
  // Rodrigues' formula in double precision: v cos + (a x v) sin + a (a . v)(1 - cos).
  double c = 1.0, s = 0.0;
  if (angle != 0.0f) {
    c = std::cos(double{angle});
    s = std::sin(double{angle});
  }
  // The inputs are copied before result is written, so result may be the same object as v or axis.
  const double ax = axis.x, ay = axis.y, az = axis.z;
  const double vx = v.x, vy = v.y, vz = v.z;
  const double along = (ax * vx + ay * vy + az * vz) * (1.0 - c);
  const double x = vx * c + (ay * vz - az * vy) * s + ax * along;
  const double y = vy * c + (az * vx - ax * vz) * s + ay * along;
  const double z = vz * c + (ax * vy - ay * vx) * s + az * along;
  // The result is scaled to length 1, so the length of v is lost; a zero vector is returned as
  // zero instead of being divided by 0.
  const double length = std::sqrt(x * x + y * y + z * z);
  if (length == 0.0) {
    result = D3DVECTOR{};
    return;
  }
  result = D3DVECTOR{static_cast<float>(x / length), static_cast<float>(y / length),
                     static_cast<float>(z / length)};
}

std::int32_t DirectX7::TickCount() const { return platform::ReadTickClock(); }

std::shared_ptr<DirectDraw7> DirectX7::DirectDrawCreate(std::string_view guid) const {
  if (!guid.empty()) {
    throw core::PlatformError("DirectDrawCreate", "no display driver \"" + std::string(guid) + "\"");
  }
  return std::make_shared<DirectDraw7>(platform::DefaultDisplayDriver());
}

void DirectX7::ProjectionMatrix(D3DMATRIX& m, float near_plane, float far_plane,
                                float field_of_view) const {
  // Written as a negated condition so that NaN arguments are refused as well.
  if (!(near_plane > 0 && far_plane > near_plane && field_of_view > 0 && field_of_view < 3.1415926f)) {
    throw core::PlatformError("ProjectionMatrix", "needs 0 < near < far and 0 < field of view < pi");
  }
  const double scale = 1.0 / std::tan(double{field_of_view} / 2);
  // Maps near to depth 0 and far to 1 after the division by w, which _34 sets to the view-space z.
  // With near 1 and far 101, q is 1.01 and _43 is -1.01: z = 1 gives 0, and z = 101 gives (102.01
  // - 1.01) / 101 = 1.
  const double q = double{far_plane} / (double{far_plane} - near_plane);
  m = D3DMATRIX{};
  m._11 = static_cast<float>(scale);
  m._22 = static_cast<float>(scale);
  m._33 = static_cast<float>(q);
  m._34 = 1.0f;
  m._43 = static_cast<float>(-q * near_plane);
}

namespace {

struct Vec {
  double x, y, z;
};
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec Unit(Vec v, const char* reason) {
  const double length = std::sqrt(Dot(v, v));
  // The negated comparison catches NaN along with lengths too small to give a direction; isfinite
  // catches infinity.
  if (!(length > 1e-12) || !std::isfinite(length)) throw core::PlatformError("ViewMatrix", reason);
  return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

void DirectX7::ViewMatrix(D3DMATRIX& m, const D3DVECTOR& eye, const D3DVECTOR& target,
                          const D3DVECTOR& up, float roll) const {
  const Vec from{eye.x, eye.y, eye.z};
  const Vec ahead = Unit({double{target.x} - eye.x, double{target.y} - eye.y, double{target.z} - eye.z},
                         "eye and target coincide");
  // The order of the factors fixes the handedness: up (0,1,0) and ahead (0,0,1) give right
  // (1,0,0). Reversing them would mirror the view.
  Vec right = Unit(Cross({up.x, up.y, up.z}, ahead), "up lies along the line of sight");
  // Needs no normalizing, because ahead and right are perpendicular unit vectors.
  Vec above = Cross(ahead, right);
  if (roll != 0.0f) {
    const double c = std::cos(double{roll}), s = std::sin(double{roll});
    // Both new axes are computed from the old pair, so copies are needed before right is
    // overwritten.
    const Vec r = right, a = above;
    right = {r.x * c + a.x * s, r.y * c + a.y * s, r.z * c + a.z * s};
    above = {a.x * c - r.x * s, a.y * c - r.y * s, a.z * c - r.z * s};
  }
  // Columns are the camera's axes; row 4 moves the eye to the origin.
  const Vec axes[3] = {right, above, ahead};
  m = D3DMATRIX{};
  for (int column = 1; column <= 3; ++column) {
    const Vec& a = axes[column - 1];
    m.At(1, column) = static_cast<float>(a.x);
    m.At(2, column) = static_cast<float>(a.y);
    m.At(3, column) = static_cast<float>(a.z);
    // The eye's position is projected on each axis and negated: with the eye at (0,0,-5) looking
    // along +z, the third column gets 5, and the world origin lands 5 units ahead.
    m.At(4, column) = static_cast<float>(-Dot(a, from));
  }
  m._44 = 1.0f;
}
