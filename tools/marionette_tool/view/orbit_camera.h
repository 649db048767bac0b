#pragma once
// The viewer's camera: it orbits a target point at a distance, seen from a
// turn about the vertical (yaw) and a tilt above the ground (pitch); panning
// moves the target across the view. Left-handed world, y up, as the device's.
#include "platform/dx7/records.h"

namespace marionette::tool {

// A sphere that holds the figure, in world units, and the figure's extent
// upward and across (the wider of x and z).
struct Bounds {
  D3DVECTOR centre{};
  double radius = 0;
  double height = 0, width = 0;
};

// Gathers the box around vertices placed in the world.
class FigureBox {
 public:
  void Add(const D3DMATRIX& world, const D3DLVERTEX* vertices, int count);
  // The box's bounds; all zero at the origin when nothing was added.
  Bounds Result() const;

 private:
  D3DVECTOR low_{1e30f, 1e30f, 1e30f}, high_{-1e30f, -1e30f, -1e30f};
};

struct OrbitCamera {
  D3DVECTOR target{};
  double yaw = 0;       // radians; 0 looks at the figure's front, from +z
  double pitch = 0;     // radians above the horizontal
  double distance = 1;  // from the target to the eye
};

// The vertical field of view and the depth range of the viewer's projection.
inline constexpr double kFieldOfView = 0.8726646;  // 50 degrees
inline constexpr float kNearPlane = 1.0f, kFarPlane = 4000.0f;

// Turns by `yaw` and `pitch` radians; the pitch stays short of straight up or down.
void Orbit(OrbitCamera& camera, double yaw, double pitch);
// Each notch brings the eye a tenth closer (negative notches: further).
void Zoom(OrbitCamera& camera, double notches);
// Moves the target with the pointer: `dx`, `dy` window pixels of a view
// `view_height` pixels high, so the point under the pointer stays under it.
void Pan(OrbitCamera& camera, double dx, double dy, int view_height);
// Aims at the bounds' centre from the camera's own direction, near enough
// that the sphere just fits the view of this aspect (width over height).
void Frame(OrbitCamera& camera, const Bounds& bounds, double aspect);
// The starting view: from the front, a little above, aimed at the bounds'
// centre, the figure two thirds of the view's height (or of its width, when
// that is narrower).
OrbitCamera StartingCamera(const Bounds& bounds, double aspect);

D3DVECTOR EyeOf(const OrbitCamera& camera);
D3DMATRIX ViewMatrixOf(const OrbitCamera& camera);
// The projection for a view of `width` x `height` pixels: square pixels.
D3DMATRIX ProjectionFor(int width, int height);

// Where a point lands in a view of `width` x `height` pixels under
// `world_view_projection`; false when it is behind the eye.
bool ProjectToScreen(const D3DMATRIX& world_view_projection, const D3DVECTOR& point, int width,
                     int height, float& x, float& y);

}  // namespace marionette::tool
