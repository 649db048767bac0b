#include "tube.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace marionette::assets {
namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;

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

// Where a tube's vertices lie in its surface: one vertex per column at each
// pole (so every cap triangle gets its own tu), columns + 1 on each ring in
// between (the seam column twice).
struct TubeGrid {
  int columns;
  int rings;  // poles included
  int RingVertex(int ring, int column) const { return columns + (ring - 1) * (columns + 1) + column; }
  int TopPole(int column) const { return column; }
  int BottomPole(int column) const { return RingVertex(rings - 1, 0) + column; }
};

void AddTriangles(Surface& surface, const TubeGrid& grid) {
  const int last = grid.rings - 1;
  for (int col = 0; col < grid.columns; ++col) {
    surface.triangles.push_back({grid.TopPole(col), grid.RingVertex(1, col), grid.RingVertex(1, col + 1)});
    for (int ring = 1; ring + 1 < last; ++ring) {
      // Both triangles of a quad start at its first corner: with flat
      // shading from a triangle's first vertex the quad shows one shade.
      const int corner = grid.RingVertex(ring, col), across = grid.RingVertex(ring + 1, col + 1);
      surface.triangles.push_back({corner, grid.RingVertex(ring + 1, col), across});
      surface.triangles.push_back({corner, across, grid.RingVertex(ring, col + 1)});
    }
    surface.triangles.push_back(
        {grid.RingVertex(last - 1, col), grid.BottomPole(col), grid.RingVertex(last - 1, col + 1)});
  }
}

// Turns every triangle round when the parametrisation happens to face
// inwards: checked on a quad of a middle ring against the axis.
void FaceOutwards(Surface& surface, const TubeShape& shape, const TubeGrid& grid) {
  const int middle = (grid.rings - 2) / 2;
  const int column = grid.columns / 2;
  auto at = [&](int ring, int col) { return surface.vertices[grid.RingVertex(ring, col)].position; };
  const Point3 a = at(middle, column), b = at(middle + 1, column), c = at(middle, column + 1);
  const Ring& ring = shape.rings[middle];
  const Point3 centre = ring.along * shape.along_axis + ring.shift_depth * shape.depth_axis;
  if (Dot(Cross(b - a, c - a), a - centre) >= 0) return;
  for (auto& triangle : surface.triangles) std::swap(triangle[1], triangle[2]);
}

}  // namespace

Surface BuildTube(const TubeShape& shape, double angle_from, double angle_to,
                  const TextureRect& texels) {
  const std::vector<Ring>& rings = shape.rings;
  if (rings.size() < 4) {
    throw std::invalid_argument("a tube needs two rings between its poles");
  }
  const double span = angle_to - angle_from;
  const TubeGrid grid{std::max(1, static_cast<int>(std::lround(shape.segments * span / kFullTurn))),
                      static_cast<int>(rings.size())};
  const bool whole_turn = std::abs(span - kFullTurn) < 1e-12;
  auto angle = [&](int column) {
    return angle_from + span * (whole_turn && column == grid.columns ? 0 : column) / grid.columns;
  };
  auto tu = [&](double column) { return texels.u0 + (texels.u1 - texels.u0) * column / grid.columns; };
  auto tv = [&](double along) {
    return texels.v0 + (texels.v1 - texels.v0) * (along - rings.front().along) /
                           (rings.back().along - rings.front().along);
  };
  Surface surface;
  auto add_ring = [&](const Ring& ring, bool pole) {
    const int count = pole ? grid.columns : grid.columns + 1;
    for (int col = 0; col < count; ++col) {
      surface.vertices.push_back({TubePoint(shape, ring, angle(col)), tu(pole ? col + 0.5 : col), tv(ring.along)});
    }
  };
  for (int ring = 0; ring < grid.rings; ++ring) add_ring(rings[ring], ring == 0 || ring == grid.rings - 1);
  AddTriangles(surface, grid);
  FaceOutwards(surface, shape, grid);
  return surface;
}

}  // namespace marionette::assets
