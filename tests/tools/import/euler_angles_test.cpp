// The angles the import keys are held to the program's own MatRotate.
#include "euler_angles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "maths/mmaths.h"

namespace marionette::testing {
namespace {

using tool::import::EulerDegrees;
using tool::import::TurnAwayFromPole;

// MatRotate's turn in the import's row-vector form.
glm::dmat3 Drawn(const glm::dvec3& degrees) {
  D3DMATRIX identity;
  MatIdentity(identity);
  const D3DMATRIX m = MatRotate(identity, float(degrees.x), float(degrees.y), float(degrees.z));
  glm::dmat3 turn;
  for (int r = 1; r <= 3; ++r) {
    for (int c = 1; c <= 3; ++c) turn[c - 1][r - 1] = m.At(r, c);
  }
  return turn;
}

double Apart(const glm::dmat3& a, const glm::dmat3& b) {
  double apart = 0;
  for (int c = 0; c < 3; ++c) apart = std::max(apart, glm::length(a[c] - b[c]));
  return apart;
}

class EulerOfMatRotate : public ::testing::TestWithParam<glm::dvec3> {};

TEST_P(EulerOfMatRotate, GivesAnglesThatMatRotateTurnsBackIntoTheSameTurn) {
  const glm::dvec3 angles = GetParam();
  const glm::dmat3 turn = Drawn(angles);
  const glm::dvec3 found = EulerDegrees(turn, angles);
  EXPECT_LT(Apart(Drawn(found), turn), 1e-5);
  // Seen from the angles themselves, the nearest solution is those angles.
  if (std::abs(std::abs(angles.y) - 90) > 1) {
    EXPECT_LT(glm::length(found - angles), 1e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerOfMatRotate,
                         ::testing::Values(glm::dvec3(0, 0, 0), glm::dvec3(30, -20, 10), glm::dvec3(-170, 60, 150),
                                           glm::dvec3(400, -80, -300), glm::dvec3(10, 89.5, -40),
                                           glm::dvec3(10, 90, -40), glm::dvec3(-25, -90, 70)));

// A turn about y all the way round, through both poles, in 3 degree steps:
// each frame's angles stay within a step of the last.
TEST(EulerDegrees, StaysContinuousRoundAWholeTurnThroughThePoles) {
  glm::dvec3 previous(0);
  for (int step = 1; step <= 120; ++step) {
    const glm::dvec3 angles = EulerDegrees(Drawn({0, 3.0 * step, 0}), previous);
    EXPECT_LT(glm::length(angles - previous), 3.01) << "step " << step;
    previous = angles;
  }
  EXPECT_NEAR(previous.y, 360, 1e-3);
}

TEST(TurnAwayFromPole, KeepsTurnsFarFromThePoleAndLeavesOthersAlone) {
  std::vector<glm::dmat3> near_pole, ordinary;
  for (int step = 0; step <= 20; ++step) {
    near_pole.push_back(Drawn({20.0 * std::sin(step), 80 + step, 5.0 * step}));
    ordinary.push_back(Drawn({2.0 * step, 40 - 2.0 * step, 0}));
  }
  const glm::dmat3 turn = TurnAwayFromPole(near_pole);
  for (const glm::dmat3& r : near_pole) EXPECT_LT(std::abs((turn * r)[2][0]), std::sin(glm::radians(65.0)));
  EXPECT_EQ(TurnAwayFromPole(ordinary), glm::dmat3(1));
}

}  // namespace
}  // namespace marionette::testing
