#include "tube.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace marionette::assets {
namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;

double CatmullRom(double p0, double p1, double p2, double p3, double t) {
  const double t2 = t * t;
  const double t3 = t2 * t;
  return 0.5 * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                (3 * p1 - p0 - 3 * p2 + p3) * t3);
}

// The control ring beyond an end mirrors its neighbour through the axis, so
// the surface meets the pole at a right angle: a round cap, not a cone.
Ring ControlRing(const std::vector<Ring>& rings, int index) {
  const int last = static_cast<int>(rings.size()) - 1;
  if (index >= 0 && index <= last) return rings[index];
  Ring mirrored = rings[index < 0 ? 1 : last - 1];
  const Ring& pole = rings[index < 0 ? 0 : last];
  mirrored.along = 2 * pole.along - mirrored.along;
  mirrored.width = -mirrored.width;
  mirrored.depth = -mirrored.depth;
  return mirrored;
}

std::vector<Ring> SampleRings(const TubeShape& shape) {
  const int intervals = static_cast<int>(shape.rings.size()) - 1;
  std::vector<Ring> samples;
  for (int i = 0; i < intervals; ++i) {
    const Ring r0 = ControlRing(shape.rings, i - 1), r1 = ControlRing(shape.rings, i);
    const Ring r2 = ControlRing(shape.rings, i + 1), r3 = ControlRing(shape.rings, i + 2);
    for (int step = 0; step < shape.ring_steps; ++step) {
      const double t = static_cast<double>(step) / shape.ring_steps;
      samples.push_back({CatmullRom(r0.along, r1.along, r2.along, r3.along, t),
                         std::max(0.0, CatmullRom(r0.width, r1.width, r2.width, r3.width, t)),
                         std::max(0.0, CatmullRom(r0.depth, r1.depth, r2.depth, r3.depth, t)),
                         CatmullRom(r0.shift_depth, r1.shift_depth, r2.shift_depth,
                                    r3.shift_depth, t)});
    }
  }
  samples.push_back(shape.rings.back());
  return samples;
}

// Cosine and sine that are exactly 0 or +-1 at the quarter turns, so seams
// and halves meet at bit-identical points.
double Snap(double value) { return std::abs(value) < 1e-12 ? 0.0 : value; }

double SuperPower(double value, double squareness) {
  return std::copysign(std::pow(std::abs(value), 2 / squareness), value);
}

double BumpHeight(const TubeShape& shape, double along, double angle) {
  double height = 0;
  for (const Bump& bump : shape.bumps) {
    double turn = std::remainder(angle - bump.angle, kFullTurn);
    const double a = (along - bump.along) / bump.spread_along;
    const double b = turn / bump.spread_angle;
    height += bump.height * std::exp(-0.5 * (a * a + b * b));
  }
  return height;
}

Point3 TubePoint(const TubeShape& shape, const Ring& ring, double angle) {
  const double c = Snap(std::cos(angle)), s = Snap(std::sin(angle));
  const bool pole = ring.width == 0 && ring.depth == 0;
  const double bump = pole ? 0 : BumpHeight(shape, ring.along, angle);
  const double w = ring.width * SuperPower(c, shape.squareness) + bump * c;
  double d = ring.shift_depth + ring.depth * SuperPower(s, shape.squareness) + bump * s;
  if (shape.floor && d < *shape.floor) d = *shape.floor;
  return ring.along * shape.along_axis + w * shape.width_axis + d * shape.depth_axis;
}

// Turns every triangle round when the parametrisation happens to face
// inwards: checked on a quad of the middle ring against the axis.
void FaceOutwards(Surface& surface, const TubeShape& shape, const std::vector<Ring>& rings,
                  int columns, int first_ring_vertex) {
  const int middle = (static_cast<int>(rings.size()) - 2) / 2;
  const int column = columns / 2;
  auto at = [&](int ring, int col) {
    return surface.vertices[first_ring_vertex + (ring - 1) * (columns + 1) + col].position;
  };
  const Point3 a = at(middle, column), b = at(middle + 1, column), c = at(middle, column + 1);
  const Point3 centre = rings[middle].along * shape.along_axis +
                        rings[middle].shift_depth * shape.depth_axis;
  if (Dot(Cross(b - a, c - a), a - centre) >= 0) return;
  for (auto& triangle : surface.triangles) std::swap(triangle[1], triangle[2]);
}

}  // namespace

Surface BuildTube(const TubeShape& shape, double angle_from, double angle_to,
                  const TextureRect& texels) {
  const std::vector<Ring> rings = SampleRings(shape);
  if (shape.rings.size() < 3 || rings.size() < 4) {
    throw std::invalid_argument("a tube needs two rings between its poles");
  }
  const int last_ring = static_cast<int>(rings.size()) - 1;
  const double span = angle_to - angle_from;
  const int columns = std::max(1, static_cast<int>(std::lround(shape.segments * span / kFullTurn)));
  const bool whole_turn = std::abs(span - kFullTurn) < 1e-12;
  const double first_along = rings.front().along, last_along = rings.back().along;
  auto tv = [&](double along) {
    return texels.v0 + (texels.v1 - texels.v0) * (along - first_along) / (last_along - first_along);
  };
  auto tu = [&](double column) { return texels.u0 + (texels.u1 - texels.u0) * column / columns; };
  auto angle = [&](int column) {
    return angle_from + span * (whole_turn && column == columns ? 0 : column) / columns;
  };

  Surface surface;
  // Each pole has one vertex per column, so every cap triangle gets its own tu.
  auto add_pole = [&](const Ring& pole) {
    const int first = static_cast<int>(surface.vertices.size());
    for (int col = 0; col < columns; ++col) {
      surface.vertices.push_back({TubePoint(shape, pole, angle(col)), tu(col + 0.5), tv(pole.along)});
    }
    return first;
  };
  const int top_pole = add_pole(rings.front());
  const int first_ring_vertex = static_cast<int>(surface.vertices.size());
  for (int ring = 1; ring < last_ring; ++ring) {
    for (int col = 0; col <= columns; ++col) {
      surface.vertices.push_back(
          {TubePoint(shape, rings[ring], angle(col)), tu(col), tv(rings[ring].along)});
    }
  }
  const int bottom_pole = add_pole(rings.back());

  auto grid = [&](int ring, int col) { return first_ring_vertex + (ring - 1) * (columns + 1) + col; };
  for (int col = 0; col < columns; ++col) {
    surface.triangles.push_back({top_pole + col, grid(1, col), grid(1, col + 1)});
    for (int ring = 1; ring + 1 < last_ring; ++ring) {
      surface.triangles.push_back({grid(ring, col), grid(ring + 1, col), grid(ring, col + 1)});
      surface.triangles.push_back({grid(ring + 1, col), grid(ring + 1, col + 1), grid(ring, col + 1)});
    }
    surface.triangles.push_back({grid(last_ring - 1, col), bottom_pole + col, grid(last_ring - 1, col + 1)});
  }
  FaceOutwards(surface, shape, rings, columns, first_ring_vertex);
  return surface;
}

}  // namespace marionette::assets
