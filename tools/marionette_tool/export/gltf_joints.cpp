/*
 * Turns one pose into the joints' parent-relative transforms. JointLocals gets the world matrices
 * of a bone and its parent from JointWorld, and Relative takes the parent's frame out and splits
 * the rest into a translation and a quaternion.
 */
#include "gltf_joints.h"

#include <cmath>

#include "core/numbers.h"
#include "render/character_transforms.h"

namespace marionette::tool::gltf {
namespace {

using Mat3 = std::array<std::array<double, 3>, 3>;  // [row][column]

constexpr D3DVECTOR kOrigin{0, 0, 0};
constexpr float kUnturned = 0;

// Unpacks the column-major turn into [row][column]; the translation, elements 12 to 14, is left to
// Relative.
Mat3 Rotation(const Mat4& g) {
  Mat3 r{};
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t column = 0; column < 3; ++column) r[row][column] = g[4 * column + row];
  }
  return r;
}

// The unit quaternion (x, y, z, w) of a rotation matrix.
std::array<double, 4> Quaternion(const Mat3& m) {
  std::array<double, 4> q;
  const double trace = m[0][0] + m[1][1] + m[2][2];
  // Each branch divides by s, four times a component that is at least one half in size, so
  // rounding is not magnified. A half turn about y has the diagonal -1, 1, -1: the trace is -1,
  // the third branch gives s = 4 and the result is (0, 1, 0, 0).
  if (trace > 0) {
    const double s = 2 * std::sqrt(1 + trace);
    q = {(m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, s / 4};
  } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    const double s = 2 * std::sqrt(1 + m[0][0] - m[1][1] - m[2][2]);
    q = {s / 4, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s};
  } else if (m[1][1] > m[2][2]) {
    const double s = 2 * std::sqrt(1 + m[1][1] - m[0][0] - m[2][2]);
    q = {(m[0][1] + m[1][0]) / s, s / 4, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s};
  } else {
    const double s = 2 * std::sqrt(1 + m[2][2] - m[0][0] - m[1][1]);
    q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, s / 4, (m[1][0] - m[0][1]) / s};
  }
  // Takes out the rounding error left by the float matrices, as glTF wants unit quaternions.
  const double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  for (double& value : q) value /= length;
  return q;
}

// `child` seen from the rigid frame `parent`: parent's rotation transposed
// times child's, and the offset between them turned back.
JointTransform Relative(const Mat4& parent, const Mat4& child) {
  const Mat3 p = Rotation(parent), c = Rotation(child);
  Mat3 local{};
  Vec3 translation{};
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t column = 0; column < 3; ++column) {
      for (std::size_t k = 0; k < 3; ++k) local[row][column] += p[k][row] * c[k][column];
      // Here `column` runs over the world axes; p[column][row] is the transposed parent turn.
      translation[row] += p[column][row] * (child[12 + column] - parent[12 + column]);
    }
  }
  return {translation, Quaternion(local)};
}

Mat4 Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

}  // namespace

double MetresPerWorldUnit(double metres) { return metres / double{kWorldScale}; }

Mat4 JointWorld(const core::IndexedList<PoseEntry>& pose, std::int16_t number, double metres) {
  // The two scales differ because the matrix leads from model units to world units; their ratio, 1
  // / kWorldScale, is applied to the 3x3 part.
  return ToGltf(JointWorldMatrix(pose[number], kOrigin, kUnturned), metres, MetresPerWorldUnit(metres));
}

std::vector<JointTransform> JointLocals(const ModelRecord& model,
                                        const core::IndexedList<PoseEntry>& pose, double metres) {
  std::vector<JointTransform> locals;
  for (const std::int16_t number : core::Numbers16(1, model.BoneCount)) {
    const std::int16_t parent = model.Bones[number].Parent;
    // Under an identity parent the local transform equals the world one. The parent is worked out
    // from the pose afresh, so it may come later in the bone order.
    const Mat4 parent_world = parent == 0 ? Identity() : JointWorld(pose, parent, metres);
    locals.push_back(Relative(parent_world, JointWorld(pose, number, metres)));
  }
  return locals;
}

}  // namespace marionette::tool::gltf
