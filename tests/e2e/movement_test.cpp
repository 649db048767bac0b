// The arrow keys turn and move the character on the ground, and the camera,
// fixed at (100, 20, 100), keeps looking at it. The expected places follow the
// frame loop's rules; the pictures must show the character there, its lowest
// pixels where its feet touch the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scene.h"
#include "shot.h"

namespace marionette::e2e {
namespace {

constexpr int kFrameMs = 100;
constexpr int kFrame = 100;

struct Hold {
  const char* key;
  int first, last;  // frames whose keys see it down
  bool Covers(const char* name, int frame) const {
    return std::string(key) == name && frame >= first && frame <= last;
  }
};

struct Place {
  float x = 0, z = 0, heading = 0;
};

struct Vec {
  double x, y, z;
  Vec operator-(const Vec& o) const { return {x - o.x, y - o.y, z - o.z}; }
  double Dot(const Vec& o) const { return x * o.x + y * o.y + z * o.z; }
  Vec Cross(const Vec& o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  Vec Unit() const {
    const double length = std::sqrt(Dot(*this));
    return {x / length, y / length, z / length};
  }
};

struct ScreenPoint {
  double x, y;
};

// Where the character stands after the keys of frames 1 to `last_frame`: frame
// f's keys are applied with the time the frame before it took (none for the
// first), turning at 1 radian and moving at 10 units per second.
Place PlaceAfter(const std::vector<Hold>& holds, int last_frame) {
  Place place;
  const auto held = [&](const char* key, int frame) {
    for (const Hold& hold : holds) {
      if (hold.Covers(key, frame)) return true;
    }
    return false;
  };
  for (int frame = 1; frame <= last_frame; ++frame) {
    const double delta = frame == 1 ? 0 : kFrameMs;
    if (held("left", frame)) place.heading = static_cast<float>(place.heading + 0.001 * delta);
    if (held("right", frame)) place.heading = static_cast<float>(place.heading - 0.001 * delta);
    for (const auto& [key, sign] : {std::pair{"up", 1.0}, std::pair{"down", -1.0}}) {
      if (!held(key, frame)) continue;
      place.x =
          static_cast<float>(place.x + sign * 0.01 * (delta * std::cos(double{place.heading})));
      place.z =
          static_cast<float>(place.z + sign * 0.01 * (delta * std::sin(double{place.heading})));
    }
    if (place.heading > 6.283184f) place.heading = static_cast<float>(place.heading - 6.283184);
    if (place.heading < 0) place.heading = static_cast<float>(place.heading + 6.283184);
  }
  return place;
}

// A world point on the screen, seen by the camera aimed at `aim`: eye
// (100, 20, 100), looking at the point one unit ahead of the character at the
// eye's height, a quarter turn of view on both axes over 640 x 480 pixels.
ScreenPoint Project(const Vec& point, const Place& aim) {
  const Vec eye{100, 20, 100};
  const Vec target{aim.x + std::cos(double{aim.heading}), 20,
                   aim.z + std::sin(double{aim.heading})};
  const Vec forward = (target - eye).Unit();
  const Vec right = Vec{0, 1, 0}.Cross(forward).Unit();
  const Vec up = forward.Cross(right);
  const Vec seen = point - eye;
  const double depth = seen.Dot(forward);
  return {320 + 320 * seen.Dot(right) / depth, 240 - 240 * seen.Dot(up) / depth};
}

std::string Script(const std::vector<Hold>& holds) {
  std::string script;
  for (const Hold& hold : holds) {
    if (!script.empty()) script += ',';
    script += std::to_string(hold.first) + "-" + std::to_string(hold.last) + ":" + hold.key;
  }
  return script;
}

struct MoveCase {
  const char* name;
  std::vector<Hold> holds;
};

void PrintTo(const MoveCase& test, std::ostream* out) { *out << test.name; }

class MovementTest : public ShotTestWithParam<MoveCase> {};

// Picture N shows the character where frames 1 to N-1 have put it, through the
// camera aimed at the end of frame N-1, before that frame's keys.
TEST_P(MovementTest, TheCharacterIsWhereTheKeysTookItAndInView) {
  const std::vector<Hold>& holds = GetParam().holds;
  const Place character = PlaceAfter(holds, kFrame - 1);
  const ScreenPoint feet = Project({character.x, 0, character.z}, PlaceAfter(holds, kFrame - 2));
  const Figure figure = ShotFigure({.frames = kFrame, .frame_ms = kFrameMs, .keys = Script(holds)});
  ASSERT_GT(figure.body.Count(), 0);
  EXPECT_NEAR(figure.body.Bounds().bottom - 1, feet.y, 5);
  EXPECT_NEAR(figure.body.MeanColumn(), feet.x, 15);
  int sky_seen = 0;
  for (int y = kSkyBand.top; y < kSkyBand.bottom; ++y) {
    for (int x = kSkyBand.left; x < kSkyBand.right; ++x) {
      sky_seen += !figure.body.At(x, y) && figure.picture.At(x, y) != 0 ? 1 : 0;
    }
  }
  EXPECT_EQ(sky_seen, 0) << "pixels above the horizon that are neither black nor the character";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MovementTest,
    ::testing::Values(MoveCase{"Standing", {}}, MoveCase{"Up", {{"up", 1, 99}}},
                      MoveCase{"Down", {{"down", 1, 99}}},
                      MoveCase{"LeftThenUp", {{"left", 1, 16}, {"up", 17, 99}}},
                      MoveCase{"RightThenUp", {{"right", 1, 16}, {"up", 17, 99}}},
                      MoveCase{"LeftAndRightWithUp",
                               {{"left", 1, 99}, {"right", 1, 99}, {"up", 1, 99}}},
                      MoveCase{"UpAndDown", {{"up", 1, 99}, {"down", 1, 99}}},
                      // past a full turn: the heading comes back into range
                      MoveCase{"FullTurnThenUp", {{"left", 1, 71}, {"up", 72, 99}}}),
    [](const auto& info) { return std::string(info.param.name); });

class TurningTest : public ShotTest {};

// Turning on the spot: the figure shows another side, its feet stay where they were.
TEST_F(TurningTest, LeftAndRightTurnTheFigureOnTheSpot) {
  constexpr int kTurnFrame = 10;
  const auto body = [](const char* keys) {
    return ShotFigure({.frames = kTurnFrame, .frame_ms = kFrameMs, .keys = keys}).body;
  };
  const Mask standing = body(""), left = body("1-9:left"), right = body("1-9:right");
  for (const Mask* turned : {&left, &right}) {
    EXPECT_NEAR(turned->Bounds().bottom, standing.Bounds().bottom, 3);
    EXPECT_GT(Differences(*turned, standing).Count(), standing.Count() / 5);
  }
  EXPECT_GT(Differences(left, right).Count(), standing.Count() / 5);
}

}  // namespace
}  // namespace marionette::e2e
