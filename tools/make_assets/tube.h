#pragma once
// The one modelling primitive: a closed tube around a straight axis, given
// by its rings from pole to pole, with elliptic or squarer cross-sections,
// bumps and a flat floor. Each ring is a ring of vertices: the rings and the
// segments around set how coarse the mesh is.
#include <optional>
#include <vector>

#include "surface.h"

namespace marionette::assets {

struct Ring {
  double along = 0;         // position on the axis
  double width = 0;         // half extent along the width axis
  double depth = 0;         // half extent along the depth axis
  double shift_depth = 0;   // the ring's centre moved along the depth axis
};

// A smooth raised spot: `height` outwards at (along, angle), falling off as a
// Gaussian with the given spreads.
struct Bump {
  double along = 0, angle = 0;
  double spread_along = 1, spread_angle = 0.1;
  double height = 0;
};

struct TubeShape {
  Point3 along_axis, width_axis, depth_axis;
  std::vector<Ring> rings;  // the first and the last are the poles (zero width and depth)
  int segments = 12;        // around the whole tube
  double squareness = 2;    // exponent of the superellipse cross-section; 2 is an ellipse
  std::vector<Bump> bumps;
  std::optional<double> floor;  // depth coordinate below which the surface is made flat
};

// Where a piece of surface takes its texels: tu runs from u0 to u1 with the
// angle, tv from v0 at the first ring to v1 at the last.
struct TextureRect {
  double u0 = 0, u1 = 1, v0 = 0, v1 = 1;
};

// The part of the tube between two angles around the axis (angle 0 is the
// width axis, pi/2 the depth axis); a whole turn closes the seam. Triangles
// face outwards.
Surface BuildTube(const TubeShape& shape, double angle_from, double angle_to,
                  const TextureRect& texels);

}  // namespace marionette::assets
