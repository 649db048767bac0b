#pragma once
// A point or direction in a part's own space, in double precision while the
// figure is modelled; narrowed to 32-bit floats only when written out.
#include <cmath>

namespace marionette::assets {

struct Point3 {
  double x = 0, y = 0, z = 0;
};

inline Point3 operator+(Point3 a, Point3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Point3 operator-(Point3 a, Point3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Point3 operator*(double s, Point3 a) { return {s * a.x, s * a.y, s * a.z}; }
inline double Dot(Point3 a, Point3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Point3 Cross(Point3 a, Point3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Point3 Normalized(Point3 a) {
  const double length = std::sqrt(Dot(a, a));
  return length > 0 ? (1 / length) * a : a;
}

}  // namespace marionette::assets
