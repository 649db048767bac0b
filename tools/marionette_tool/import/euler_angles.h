#pragma once
// The program's rotation as Euler angles: MatRotate turns a row vector about
// x, then y, then z, by degrees with the factor 3.141592653 / 180. Matrices
// here are in that row-vector form (a point p turns to p * m, glm's
// vector-times-matrix).
#include <vector>

#include <glm/glm.hpp>

namespace marionette::tool::import {

// The angles, degrees, that MatRotate turns into `rotation`: of the two
// solutions and their turns by 360, the one nearest `near`, so that angles
// sampled one after another stay continuous; at the pole (y at +-90) the x
// angle stays that of `near`.
glm::dvec3 EulerDegrees(const glm::dmat3& rotation, const glm::dvec3& near);

// A fixed turn of a part's mesh that keeps its rotations away from the pole:
// the identity unless some rotation comes within 25 degrees of it, else the
// right-angle turn of the 24 that keeps the closest approach farthest away.
// Each rotation r is then drawn as turn * r.
glm::dmat3 TurnAwayFromPole(const std::vector<glm::dmat3>& rotations);

}  // namespace marionette::tool::import
