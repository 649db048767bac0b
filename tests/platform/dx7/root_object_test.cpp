// The root object's projection and view matrices agree with each other.
#include <gtest/gtest.h>

#include <cmath>

#include "core/errors.h"
#include "platform/dx7/directx7.h"

namespace {

struct Clip {
  double x, y, z, w;
};

Clip Transform(const D3DMATRIX& m, D3DVECTOR p) {
  const auto col = [&](int c) {
    return p.x * m.At(1, c) + p.y * m.At(2, c) + p.z * m.At(3, c) + m.At(4, c);
  };
  return {col(1), col(2), col(3), col(4)};
}

TEST(ProjectionMatrix, MapsNearToZeroAndFarToOne) {
  DirectX7 dx;
  D3DMATRIX p;
  dx.ProjectionMatrix(p, 1.0f, 2000.0f, 1.5707964f);
  const Clip near_point = Transform(p, {0, 0, 1}), far_point = Transform(p, {0, 0, 2000});
  EXPECT_NEAR(near_point.z / near_point.w, 0.0, 1e-6);
  EXPECT_NEAR(far_point.z / far_point.w, 1.0, 1e-6);
  // A quarter turn: the edges of view are at 45 degrees, on both axes.
  const Clip edge = Transform(p, {10, 10, 10});
  EXPECT_NEAR(edge.x / edge.w, 1.0, 1e-6);
  EXPECT_NEAR(edge.y / edge.w, 1.0, 1e-6);
  EXPECT_THROW(dx.ProjectionMatrix(p, 0.0f, 10.0f, 1.0f), core::PlatformError);
}

// The program's camera: the target lands straight ahead, up stays up, and
// with the projection a point beside the line of sight falls on the side it is.
TEST(ViewMatrix, LooksFromTheEyeAtTheTarget) {
  DirectX7 dx;
  D3DMATRIX v, p, vp;
  const D3DVECTOR eye{100, 20, 100}, target{1, 20, 0}, up{0, 1, 0};
  dx.ViewMatrix(v, eye, target, up, 0);
  const Clip at_eye = Transform(v, eye), at_target = Transform(v, target);
  EXPECT_NEAR(at_eye.x, 0, 1e-4);
  EXPECT_NEAR(at_eye.z, 0, 1e-4);
  EXPECT_NEAR(at_target.x, 0, 1e-3);
  EXPECT_NEAR(at_target.y, 0, 1e-3);
  EXPECT_NEAR(at_target.z, std::hypot(99.0, 100.0), 1e-3);
  EXPECT_NEAR(Transform(v, {100, 30, 100}).y, 10, 1e-4);
  dx.ProjectionMatrix(p, 1.0f, 2000.0f, 1.5707964f);
  dx.MatrixMultiply(vp, v, p);
  // Looking towards -x, -z with y up in a left-handed world, +z - x lies to the right.
  const Clip right = Transform(vp, {1 - 10, 20, 0 + 10});
  EXPECT_GT(right.x / right.w, 0.0);
  const Clip ground = Transform(vp, {1, 0, 0});
  EXPECT_LT(ground.y / ground.w, 0.0);
  const double depth = at_target.z;
  const Clip t = Transform(vp, target);
  EXPECT_NEAR(t.z / t.w, (depth - 1) * 2000 / 1999 / depth, 1e-5);
}

TEST(ViewMatrix, RefusesADegenerateCamera) {
  DirectX7 dx;
  D3DMATRIX v;
  EXPECT_THROW(dx.ViewMatrix(v, {1, 2, 3}, {1, 2, 3}, {0, 1, 0}, 0), core::PlatformError);
  EXPECT_THROW(dx.ViewMatrix(v, {0, 0, 0}, {0, 5, 0}, {0, 1, 0}, 0), core::PlatformError);
}

struct RotationCase {
  const char* name;
  D3DVECTOR v, axis;
  float angle;
  D3DVECTOR expected;
};

class VectorRotate : public ::testing::TestWithParam<RotationCase> {};

// Right-hand turns, scaled to unit length.
TEST_P(VectorRotate, TurnsAboutTheAxisToAUnitVector) {
  const RotationCase& c = GetParam();
  D3DVECTOR result;
  DirectX7{}.VectorRotate(result, c.v, c.axis, c.angle);
  EXPECT_NEAR(result.x, c.expected.x, 1e-6);
  EXPECT_NEAR(result.y, c.expected.y, 1e-6);
  EXPECT_NEAR(result.z, c.expected.z, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, VectorRotate,
    ::testing::Values(RotationCase{"z_turns_x_to_y", {3, 0, 0}, {0, 0, 1}, 1.5707964f, {0, 1, 0}},
                      RotationCase{"x_turns_y_to_z", {0, 2, 0}, {1, 0, 0}, 1.5707964f, {0, 0, 1}},
                      RotationCase{"y_turns_z_to_x", {0, 0, 5}, {0, 1, 0}, 1.5707964f, {1, 0, 0}},
                      RotationCase{"zero_angle_normalises", {0, 3, 4}, {1, 0, 0}, 0, {0, 0.6f, 0.8f}},
                      RotationCase{"zero_vector_stays_zero", {0, 0, 0}, {0, 0, 1}, 1, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DirectDrawCreate, KnowsOnlyTheDefaultDriver) {
  DirectX7 dx;
  EXPECT_NE(dx.DirectDrawCreate(""), nullptr);
  EXPECT_THROW(dx.DirectDrawCreate("{6C14DB80-A733-11CE-A521-0020AF0BE560}"), core::PlatformError);
}

}  // namespace
