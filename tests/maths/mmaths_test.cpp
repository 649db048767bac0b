// The matrix builders and the row-vector convention.
#include "maths/mmaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/errors.h"

namespace marionette {
namespace {

// m starts unset, so MatIdentity has to write all sixteen elements.
D3DMATRIX Identity() {
  D3DMATRIX m;
  MatIdentity(m);
  return m;
}

// The point (x, y, z, 1) times m.
D3DVECTOR Transform(const D3DVECTOR& p, const D3DMATRIX& m) {
  // A row vector meets the translation in the fourth row. The fourth column is not used and
  // nothing is divided by w.
  return {p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41,
          p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
          p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43};
}

// The margin is needed because a quarter turn leaves about 3e-10 where an exact one would have 0.
void ExpectNear(const D3DVECTOR& actual, const D3DVECTOR& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6);
  EXPECT_NEAR(actual.y, expected.y, 1e-6);
  EXPECT_NEAR(actual.z, expected.z, 1e-6);
}

TEST(MatBuilders, TranslateAndScaleAppendTheirElementaryMatrix) {
  const D3DMATRIX t = MatTranslate(Identity(), 1, 2, 3);
  EXPECT_EQ(t._41, 1);
  EXPECT_EQ(t._42, 2);
  EXPECT_EQ(t._43, 3);
  EXPECT_EQ(t._44, 1);
  ExpectNear(Transform({0, 0, 0}, t), {1, 2, 3});
  const D3DMATRIX s = MatScale(Identity(), 2, 3, 4);
  EXPECT_EQ(s._11, 2);
  EXPECT_EQ(s._22, 3);
  EXPECT_EQ(s._33, 4);
  EXPECT_EQ(s._44, 1);
  EXPECT_EQ(ScratchMatrix._22, 3);  // the last elementary matrix stays in the scratch
}

// A product with a turn of zero would give the same matrix, so the scratch,
// which still holds the translation, tells that no factor was built.
TEST(MatBuilders, ZeroAndNotANumberAnglesAddNoProduct) {
  D3DMATRIX m = MatTranslate(MatScale(Identity(), 1.5f, 2, 3), 4, 5, 6);
  m._12 = 0.1f;
  // A copy, taken before MatRotate could overwrite the shared scratch.
  const D3DMATRIX translation = ScratchMatrix;
  // Three angles that must add no turn. Negative zero compares equal to 0, but NaN compares
  // unequal to everything, so a bare test for "not 0" would let it through.
  const D3DMATRIX r = MatRotate(m, 0, -0.0f, std::numeric_limits<float>::quiet_NaN());
  // The comparison is by bytes, so even a change from 0 to -0 would show.
  EXPECT_EQ(std::memcmp(&r, &m, sizeof m), 0);
  EXPECT_EQ(std::memcmp(&ScratchMatrix, &translation, sizeof translation), 0);
}

struct RotateCase {
  const char* name;
  float ax, ay, az;
  D3DVECTOR point, expected;
};

class MatRotateTest : public ::testing::TestWithParam<RotateCase> {};

TEST_P(MatRotateTest, TurnsRowVectorsXThenYThenZ) {
  const RotateCase& c = GetParam();
  ExpectNear(Transform(c.point, MatRotate(Identity(), c.ax, c.ay, c.az)), c.expected);
}

// The last case fixes the order of the turns: x takes (0, 1, 0) to (0, 0, -1), then y takes that
// to (1, 0, 0). With y first the point would stay where it is and end at (0, 0, -1).
INSTANTIATE_TEST_SUITE_P(
    Axes, MatRotateTest,
    ::testing::Values(RotateCase{"x_turns_y_to_minus_z", 90, 0, 0, {0, 1, 0}, {0, 0, -1}},
                      RotateCase{"y_turns_x_to_z", 0, 90, 0, {1, 0, 0}, {0, 0, 1}},
                      RotateCase{"z_turns_x_to_minus_y", 0, 0, 90, {1, 0, 0}, {0, -1, 0}},
                      RotateCase{"x_then_y", 90, 90, 0, {0, 1, 0}, {1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MatBuilders, NinetyDegreesUsesTheProgramsDegreeFactor) {
  const D3DMATRIX r = MatRotate(Identity(), 90, 0, 0);
  EXPECT_NE(r._22, 0.0f);
  // The cosine of 90 degrees comes out as 2.949e-10, so the factor is slightly smaller than pi /
  // 180. The full double value would give about 6e-17 and miss the margin.
  EXPECT_NEAR(r._22, 2.949e-10, 1e-12);
}

TEST(MatBuilders, TheFirstTransformAppendedActsFirst) {
  const D3DMATRIX m = MatTranslate(MatRotate(Identity(), 0, 90, 0), 10, 0, 0);
  // The turn takes (1, 0, 0) to (0, 0, 1) and the move then adds 10 to x. The other way round the
  // point would be moved to (11, 0, 0) first and turned to (0, 0, 11).
  ExpectNear(Transform({1, 0, 0}, m), {10, 0, 1});
}

// The point goes (1, 1, 1), (2, 2, 2), (3, 2, 2). The product a x b would move it first and give
// (4, 2, 2).
TEST(MatMultiply, IsTheSecondTimesTheFirst) {
  const D3DMATRIX a = MatTranslate(Identity(), 1, 0, 0);
  const D3DMATRIX b = MatScale(Identity(), 2, 2, 2);
  // b x a: scale first, then translate.
  ExpectNear(Transform({1, 1, 1}, MatMultiply(a, b)), {3, 2, 2});
}

TEST(Vectors, MakeAndSubtract) {
  const D3DVECTOR v = MakeVector(-500, 0, 500);
  EXPECT_EQ(v.x, -500);
  EXPECT_EQ(v.z, 500);
  const D3DVECTOR d = VecSubtract({1, 2, 3}, {0.5f, 0.5f, 0.5f});
  EXPECT_EQ(d.x, 0.5f);
  EXPECT_EQ(d.y, 1.5f);
  EXPECT_EQ(d.z, 2.5f);
  // 1e39 is above the largest float, about 3.4e38.
  EXPECT_THROW(MakeVector(1e39, 0, 0), core::FloatingPoint);
  EXPECT_THROW(MakeVector(0, std::nan(""), 0), core::FloatingPoint);
  // Both operands fit a float, but their difference, 6e38, does not.
  EXPECT_THROW(VecSubtract({3e38f, 0, 0}, {-3e38f, 0, 0}), core::FloatingPoint);
}

}  // namespace
}  // namespace marionette
