/*
 * Keeps the viewer's camera as a target, two angles and a distance, and derives the eye, the
 * directions and the matrices from them. Input handlers change those few values within fixed
 * limits; Frame and StartingCamera set them from a figure's bounds, which FigureBox gathers from
 * placed vertices. Matrices multiply row vectors, with the translation in the fourth row.
 */
#include "view/orbit_camera.h"

#include <algorithm>
#include <cmath>

#include "graphics/dx_root.h"

namespace marionette::tool {
namespace {

constexpr double kPitchLimit = 1.55;  // radians, short of a quarter turn
constexpr double kZoomFactor = 0.9;
constexpr double kNearestDistance = 2, kFarthestDistance = 3000;

// The camera's right and up directions in the world.
D3DVECTOR RightOf(const OrbitCamera& camera) {
  // At yaw 0 the eye is on the +z side looking toward -z, so right is (-1, 0, 0). Tilting does not
  // change it, hence no pitch.
  return {static_cast<float>(-std::cos(camera.yaw)), 0.0f, static_cast<float>(std::sin(camera.yaw))};
}
D3DVECTOR UpOf(const OrbitCamera& camera) {
  // This is the eye's direction from the target turned a quarter turn upward, so the two stay
  // perpendicular: at pitch 0 it is (0, 1, 0).
  const double s = std::sin(camera.pitch), c = std::cos(camera.pitch);
  return {static_cast<float>(-s * std::sin(camera.yaw)), static_cast<float>(c),
          static_cast<float>(-s * std::cos(camera.yaw))};
}

}  // namespace

void Orbit(OrbitCamera& camera, double yaw, double pitch) {
  // The remainder brings yaw into -pi to pi, so long turning loses no precision: 3 + 1 = 4 becomes
  // about -2.28, the same direction.
  camera.yaw = std::remainder(camera.yaw + yaw, 2 * 3.141592653589793);
  camera.pitch = std::clamp(camera.pitch + pitch, -kPitchLimit, kPitchLimit);
}

void Zoom(OrbitCamera& camera, double notches) {
  // A power makes notches add up the same in one call or several: from 100, two notches give 81
  // and one notch back gives 90.
  camera.distance =
      std::clamp(camera.distance * std::pow(kZoomFactor, notches), kNearestDistance, kFarthestDistance);
}

void Pan(OrbitCamera& camera, double dx, double dy, int view_height) {
  // One pixel covers this much of the plane through the target.
  const double units = 2 * camera.distance * std::tan(kFieldOfView / 2) / std::max(view_height, 1);
  const D3DVECTOR right = RightOf(camera), up = UpOf(camera);
  // Subtracted because the target moves against the drag, which makes the scene follow the
  // pointer. Window y grows downward, so dy counts against up. At distance 100 and 500 pixels of
  // height a pixel is about 0.187 units.
  camera.target.x = static_cast<float>(camera.target.x - units * (dx * right.x - dy * up.x));
  camera.target.y = static_cast<float>(camera.target.y - units * (dx * right.y - dy * up.y));
  camera.target.z = static_cast<float>(camera.target.z - units * (dx * right.z - dy * up.z));
}

void Frame(OrbitCamera& camera, const Bounds& bounds, double aspect) {
  const double half_height = kFieldOfView / 2;
  // The tangent scales with the aspect, the angle does not: 25 degrees at aspect 0.5 becomes about
  // 13.1 degrees. The narrower half angle decides, so the sphere fits both ways.
  const double half_width = std::atan(std::tan(half_height) * aspect);
  const double narrowest = std::min(half_height, half_width);
  camera.target = bounds.centre;
  // Sine, not tangent, because the view's edge touches the sphere at its side, not at its centre
  // plane: radius 100 at 25 degrees needs about 237.
  camera.distance = std::clamp(bounds.radius / std::sin(narrowest), kNearestDistance, kFarthestDistance);
}

OrbitCamera StartingCamera(const Bounds& bounds, double aspect) {
  constexpr double kShare = 2.0 / 3;
  OrbitCamera camera;
  camera.pitch = 0.2;
  camera.target = bounds.centre;
  // Width is turned into the view height it would need, so one formula serves both. An extent of
  // 300 then gives 300 / (2/3 * 2 * 0.4663), about 482.
  const double extent = std::max(bounds.height, bounds.width / std::max(aspect, 1e-6));
  camera.distance = std::clamp(extent / (kShare * 2 * std::tan(kFieldOfView / 2)), kNearestDistance,
                               kFarthestDistance);
  return camera;
}

void FigureBox::Add(const D3DMATRIX& m, const D3DLVERTEX* vertices, int count) {
  for (int i = 0; i < count; ++i) {
    const D3DLVERTEX& v = vertices[i];
    const float x = v.x * m._11 + v.y * m._21 + v.z * m._31 + m._41;
    const float y = v.x * m._12 + v.y * m._22 + v.z * m._32 + m._42;
    const float z = v.x * m._13 + v.y * m._23 + v.z * m._33 + m._43;
    low_ = {std::min(low_.x, x), std::min(low_.y, y), std::min(low_.z, z)};
    high_ = {std::max(high_.x, x), std::max(high_.y, y), std::max(high_.z, z)};
  }
}

Bounds FigureBox::Result() const {
  // An untouched box still has its low corner above its high one and fails this test, so the
  // default bounds are returned.
  if (!(low_.x <= high_.x && low_.y <= high_.y && low_.z <= high_.z)) return {};
  const D3DVECTOR centre{(low_.x + high_.x) / 2, (low_.y + high_.y) / 2, (low_.z + high_.z) / 2};
  // These are half extents; the radius is half the diagonal. Halves of 30, 90 and 40 give radius
  // about 103, height 180 and width 80.
  const double dx = high_.x - centre.x, dy = high_.y - centre.y, dz = high_.z - centre.z;
  return {centre, std::sqrt(dx * dx + dy * dy + dz * dz), 2 * dy, 2 * std::max(dx, dz)};
}

D3DVECTOR EyeOf(const OrbitCamera& camera) {
  const double c = std::cos(camera.pitch);
  return {static_cast<float>(camera.target.x + camera.distance * c * std::sin(camera.yaw)),
          static_cast<float>(camera.target.y + camera.distance * std::sin(camera.pitch)),
          static_cast<float>(camera.target.z + camera.distance * c * std::cos(camera.yaw))};
}

D3DMATRIX ViewMatrixOf(const OrbitCamera& camera) {
  D3DMATRIX view;
  DxRoot().ViewMatrix(view, EyeOf(camera), camera.target, UpOf(camera), 0);
  return view;
}

D3DMATRIX ProjectionFor(int width, int height) {
  D3DMATRIX projection;
  DxRoot().ProjectionMatrix(projection, kNearPlane, kFarPlane, static_cast<float>(kFieldOfView));
  // Replaces the horizontal scale so that pixels are square: at 800 x 600 it is 0.75 of the
  // vertical one. A size of 0 counts as 1, which avoids a division by zero.
  projection._11 = static_cast<float>(double{projection._22} * std::max(height, 1) / std::max(width, 1));
  return projection;
}

bool ProjectToScreen(const D3DMATRIX& m, const D3DVECTOR& p, int width, int height, float& x, float& y) {
  const double cx = p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41;
  const double cy = p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42;
  const double cw = p.x * m._14 + p.y * m._24 + p.z * m._34 + m._44;
  // Dividing by a w near zero or below would give huge or mirrored places. Written as a negation
  // so that NaN is refused too; x and y are then left untouched.
  if (!(cw > 1e-6)) return false;
  // Clip space runs from -1 to 1 with y upward, the window from 0 with y downward: (0.5, 0.5) in
  // 800 x 600 lands at (600, 150).
  x = static_cast<float>((cx / cw + 1) * width / 2);
  y = static_cast<float>((1 - cy / cw) * height / 2);
  return true;
}

}  // namespace marionette::tool
