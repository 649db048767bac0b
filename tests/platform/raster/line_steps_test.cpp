// The line set-up hands over exactly the pixels, attributes and colours of
// the line rule taken one step at a time in double, line after line, with
// either instruction set: over random lines drawn a few at a time, ties at
// half pixels, lines leaving the scissor on every side, and points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/raster/triangle_setup.h"

namespace platform::raster::testing {
namespace {

struct Pixel {
  int x, y;
  float z, rhw, u_rhw, v_rhw;
  std::uint32_t colour;
  bool operator==(const Pixel&) const = default;
};

// The rule, one step at a time: t = clamp((s - from) / length, 0, 1) along
// the major axis, the pixel across rounded half away from zero, the
// attributes a + t (b - a); only pixels inside the scissor.
std::vector<Pixel> OneStepAtATime(const ScreenLine& line, const Scissor& scissor) {
  const ScreenVertex &a = line.a, &b = line.b;
  const double dx = double{b.x} - a.x, dy = double{b.y} - a.y;
  const bool x_major = std::abs(dx) >= std::abs(dy);
  const double from = x_major ? a.x : a.y, length = x_major ? dx : dy;
  const long long first = std::llround(from), last = std::llround(x_major ? b.x : b.y);
  const float va[4] = {a.attributes.z, a.attributes.rhw, a.attributes.u_rhw, a.attributes.v_rhw};
  const float vb[4] = {b.attributes.z, b.attributes.rhw, b.attributes.u_rhw, b.attributes.v_rhw};
  std::vector<Pixel> pixels;
  for (long long step = first;; step += last >= first ? 1 : -1) {
    const double t = length == 0 ? 0.0 : std::clamp((double(step) - from) / length, 0.0, 1.0);
    const long long across = std::llround((x_major ? a.y : a.x) + t * (x_major ? dy : dx));
    const long long x = x_major ? step : across, y = x_major ? across : step;
    if (x >= scissor.x0 && x < scissor.x1 && y >= scissor.y0 && y < scissor.y1) {
      float at[4];
      for (int i = 0; i < 4; ++i) at[i] = static_cast<float>(va[i] + t * (double{vb[i]} - va[i]));
      pixels.push_back({int(x), int(y), at[0], at[1], at[2], at[3], line.colour});
    }
    if (step == last) break;
  }
  return pixels;
}

std::vector<Pixel>* recorded = nullptr;

// Records each group's pixels; a lane that repeats an earlier lane of its
// group must repeat its values too.
void Record(const SpanContext&, const PointGroup* groups, int count) {
  for (int g = 0; g < count; ++g) {
    const PointGroup& p = groups[g];
    const std::size_t group_begin = recorded->size();
    for (int i = 0; i < 4; ++i) {
      const Pixel pixel{p.x[i], p.y[i], p.z[i], p.rhw[i], p.u_rhw[i], p.v_rhw[i], p.diffuse};
      const auto earlier = std::find_if(recorded->begin() + std::ptrdiff_t(group_begin), recorded->end(),
                                        [&](const Pixel& q) { return q.x == pixel.x && q.y == pixel.y; });
      if (earlier == recorded->end()) recorded->push_back(pixel);
      else ASSERT_EQ(*earlier, pixel);
    }
  }
}

std::vector<Pixel> Drawn(const std::vector<ScreenLine>& lines, const Scissor& scissor,
                         InstructionSet set) {
  std::vector<Pixel> pixels;
  recorded = &pixels;
  SpanContext context;
  DrawLines(context, Record, scissor, lines, set);
  recorded = nullptr;
  return pixels;
}

class LineSteps : public ::testing::TestWithParam<InstructionSet> {
 protected:
  void SetUp() override {
    if (GetParam() == InstructionSet::Avx2 && BestInstructionSet() != InstructionSet::Avx2) {
      GTEST_SKIP() << "no AVX2 here";
    }
  }
};

TEST_P(LineSteps, MatchTheRuleOneStepAtATime) {
  std::mt19937 random(11);
  const Scissor scissor{3, 2, 29, 21};
  const auto coordinate = [&](int round) {
    const float x = std::uniform_real_distribution<float>(-20, 50)(random);
    // A third on half pixels and a third on quarters, where the rounding ties.
    switch (round % 3) {
      case 0: return std::round(x * 2) / 2;
      case 1: return std::round(x * 4) / 4;
      default: return x;
    }
  };
  const auto vertex = [&](int round) {
    const float rhw = std::uniform_real_distribution<float>(0.1f, 2)(random);
    const float z = std::uniform_real_distribution<float>(0, 1)(random);
    return ScreenVertex{coordinate(round), coordinate(round), {z, rhw, 0.3f * rhw, -1.7f * rhw}};
  };
  int pixels = 0;
  for (int round = 0; round < 4000; ++round) {
    // One to nine lines per call: often more groups than the back end takes at once.
    std::vector<ScreenLine> lines(std::size_t(1 + round % 9));
    std::vector<Pixel> expected;
    for (ScreenLine& line : lines) {
      line.a = vertex(round);
      line.b = random() % 50 == 0 ? line.a : vertex(round);  // some points
      line.colour = std::uint32_t(random());
      const std::vector<Pixel> own = OneStepAtATime(line, scissor);
      expected.insert(expected.end(), own.begin(), own.end());
    }
    ASSERT_EQ(Drawn(lines, scissor, GetParam()), expected) << "round " << round;
    pixels += int(expected.size());
  }
  EXPECT_GT(pixels, 100000);  // the lines mostly cross the scissor
}

// Ends that are not numbers, infinite or far beyond any screen: whatever
// such a line gives, it stays inside the scissor.
TEST_P(LineSteps, OddEndsStayInsideTheScissor) {
  const float nan = std::nanf(""), inf = INFINITY;
  const float odd[] = {nan, inf, -inf, 1e19f, -1e19f, 1e30f, 3e9f, -0x1p31f};
  const Scissor scissor{3, 2, 29, 21};
  std::vector<ScreenLine> lines;
  for (const float value : odd) {
    for (const float other : {2.5f, 10.0f, 40.0f}) {
      lines.push_back({{other, 10, {}}, {value, 5.75f, {}}, 0});
      lines.push_back({{12, other, {}}, {7.25f, value, {}}, 0});
      lines.push_back({{value, other, {}}, {-value, 2 * other, {}}, 0});
      lines.push_back({{other, value, {}}, {other + 4, 1e19f, {}}, 0});
    }
  }
  for (const Pixel& p : Drawn(lines, scissor, GetParam())) {
    EXPECT_TRUE(p.x >= scissor.x0 && p.x < scissor.x1 && p.y >= scissor.y0 && p.y < scissor.y1)
        << p.x << ", " << p.y;
  }
}

TEST_P(LineSteps, EmptyScissorDrawsNothing) {
  const std::vector<ScreenLine> line = {{{1, 1, {}}, {20, 9, {}}, 0xFFFFFFFF}};
  EXPECT_TRUE(Drawn(line, Scissor{5, 5, 5, 30}, GetParam()).empty());
  EXPECT_TRUE(Drawn(line, Scissor{0, 4, 30, 4}, GetParam()).empty());
}

INSTANTIATE_TEST_SUITE_P(InstructionSets, LineSteps,
                         ::testing::Values(InstructionSet::Sse2, InstructionSet::Avx2));

}  // namespace
}  // namespace platform::raster::testing
