/*
 * Converts rotation matrices to MatRotate's x, y and z angles, and finds a fixed turn for parts
 * whose rotations come near the pole. EulerDegrees picks among equal solutions by distance to
 * `near`, so passing each result in as the next `near` keeps a sequence continuous.
 * TurnAwayFromPole scores the candidates of RightAngleTurns with ClosestToPole. Both rely on
 * element (1, 3) being the sine of the y angle.
 */
#include "euler_angles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace marionette::tool::import {
namespace {

// MatRotate's degree factor.
constexpr double kRadiansPerDegree = 0.017453292516666667;
// sin of 65 degrees: nearer the pole than 25 degrees.
const double kNearPole = std::sin(65 * kRadiansPerDegree);

// Element (row, column) of a row-vector matrix, counted from 1.
double At(const glm::dmat3& m, int row, int column) { return m[column - 1][row - 1]; }

// For example, -170 near 190 becomes 190.
double Nearest(double angle, double near) { return angle + 360 * std::round((near - angle) / 360); }

glm::dvec3 NearestTurns(glm::dvec3 angles, const glm::dvec3& near) {
  for (int axis = 0; axis < 3; ++axis) angles[axis] = Nearest(angles[axis], near[axis]);
  return angles;
}

double Distance(const glm::dvec3& a, const glm::dvec3& b) { return glm::dot(a - b, a - b); }

// The 24 turns that map the axes onto the axes.
std::vector<glm::dmat3> RightAngleTurns() {
  std::vector<glm::dmat3> turns;
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      if (y == x) continue;
      for (const double sx : {1.0, -1.0}) {
        for (const double sy : {1.0, -1.0}) {
          glm::dmat3 m(0);
          // glm indexes the column first, so these fill rows 0 and 1, the images of the x and y
          // axes. Six axis pairs with four sign choices give the 24.
          m[x][0] = sx;
          m[y][1] = sy;
          // Taking the third row as the cross product of the first two rules out mirrored
          // matrices.
          const glm::dvec3 z = glm::cross(glm::dvec3(m[0][0], m[1][0], m[2][0]), glm::dvec3(m[0][1], m[1][1], m[2][1]));
          m[0][2] = z.x, m[1][2] = z.y, m[2][2] = z.z;
          turns.push_back(m);
        }
      }
    }
  }
  return turns;
}

double ClosestToPole(const glm::dmat3& turn, const std::vector<glm::dmat3>& rotations) {
  double closest = 0;
  // For row vectors turn * r applies the turn first. The result runs from 0 to 1 at the pole, and
  // is 0 for an empty list.
  for (const glm::dmat3& r : rotations) closest = std::max(closest, std::abs(At(turn * r, 1, 3)));
  return closest;
}

}  // namespace

glm::dvec3 EulerDegrees(const glm::dmat3& rotation, const glm::dvec3& near) {
  // Rounding can push the element just past 1, which would make the root below not a number.
  const double sin_y = std::clamp(At(rotation, 1, 3), -1.0, 1.0);
  const double cos_y = std::sqrt(1 - sin_y * sin_y);
  if (cos_y < 1e-9) {
    // x and z turn about the same axis: keep x, z takes the rest.
    const double both = std::atan2(At(rotation, 2, 1), At(rotation, 2, 2)) / kRadiansPerDegree;
    const double y = sin_y > 0 ? 90 : -90;
    const double x = near.x;
    // `both` is x + z at the upper pole and z - x at the lower one. With x = 30 and both = 50, z
    // is 20 or 80.
    const double z = sin_y > 0 ? both - x : both + x;
    return NearestTurns({x, Nearest(y, near.y), z}, near);
  }
  const double x = std::atan2(-At(rotation, 2, 3), At(rotation, 3, 3)) / kRadiansPerDegree;
  const double y = std::atan2(sin_y, cos_y) / kRadiansPerDegree;
  const double z = std::atan2(-At(rotation, 1, 2), At(rotation, 1, 1)) / kRadiansPerDegree;
  const glm::dvec3 first = NearestTurns({x, y, z}, near);
  // The same rotation written the other way: (10, 80, 20) equals (190, 100, 200). On a tie the
  // first form wins.
  const glm::dvec3 second = NearestTurns({x + 180, 180 - y, z + 180}, near);
  return Distance(first, near) <= Distance(second, near) ? first : second;
}

glm::dmat3 TurnAwayFromPole(const std::vector<glm::dmat3>& rotations) {
  if (ClosestToPole(glm::dmat3(1), rotations) < kNearPole) return glm::dmat3(1);
  glm::dmat3 best(1);
  double best_closest = ClosestToPole(best, rotations);
  for (const glm::dmat3& turn : RightAngleTurns()) {
    const double closest = ClosestToPole(turn, rotations);
    // The strict comparison keeps the identity, or else the earlier turn, when another is only as
    // good.
    if (closest < best_closest) best = turn, best_closest = closest;
  }
  return best;
}

}  // namespace marionette::tool::import
