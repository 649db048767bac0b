// The eight-pixel AVX2 span draws exactly the pixels (and depths) of the
// four-pixel SSE2 one, over spans of every length and awkward attributes;
// the AVX2 point pipeline, two groups at a time, those of the SSE2 one, group
// after group, where groups share pixels too.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/errors.h"
#include "platform/raster/raster.h"
#include "platform/raster/texture_quads.h"

namespace platform::raster::testing {
namespace {

constexpr int kWidth = 48, kHeight = 4;

struct Buffers {
  std::vector<std::uint16_t> colour, depth;
  Target Surface() { return {colour.data(), kWidth, kWidth, kHeight, depth.data(), kWidth}; }
};

// Spans of every length over a texture with black 8 x 8 blocks and black
// rows 16 to 31 (whose footprints add nothing), depths around the span's.
void SpansMatch(DepthMode depth, bool added) {
  SCOPED_TRACE(added ? "added" : "straight");
  std::mt19937 random(7);
  std::vector<std::uint16_t> texels(64 * 64);
  for (int i = 0; i < 64 * 64; ++i) {
    const bool black = (i % 64 / 8 + i / 64 / 8) % 2 == 0 || (i / 64 >= 16 && i / 64 < 32);
    texels[static_cast<std::size_t>(i)] = black ? 0 : static_cast<std::uint16_t>(random());
  }
  TextureQuads quads(64, 64, TexelFormat::Rgb565);
  quads.Build(texels.data(), 64);
  PixelState state;
  state.texture = &quads.View();
  state.bilinear = true;
  state.depth = depth;
  state.blend = added;
  const SpanFunction sse2 = SelectPixelFunctions(state, false, InstructionSet::Sse2).span;
  const SpanFunction avx2 = SelectPixelFunctions(state, false, InstructionSet::Avx2).span;
  ASSERT_NE(sse2, avx2);

  const auto uniform = [&](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  Buffers initial{std::vector<std::uint16_t>(kWidth * kHeight), std::vector<std::uint16_t>(kWidth * kHeight)};
  for (int round = 0; round < 2000; ++round) {
    for (auto& c : initial.colour) c = static_cast<std::uint16_t>(random());
    // Depths around the span's, so that some pixels pass and some do not.
    for (auto& z : initial.depth) z = static_cast<std::uint16_t>(30000 + random() % 6000);
    Buffers a = initial, b = initial;
    const int x_begin = static_cast<int>(random() % kWidth);
    const int x_end = x_begin + 1 + static_cast<int>(random() % (kWidth - x_begin));
    const int y = static_cast<int>(random() % kHeight);
    const float rhw = uniform(0.05f, 2.0f);
    // Every fifth span may reach depths below 0 or beyond 1, which saturate.
    const float z = round % 5 == 0 ? uniform(-0.05f, 1.05f) : uniform(0.45f, 0.55f);
    const Attributes start{z, rhw, uniform(-3, 3) * rhw, uniform(-3, 3) * rhw};
    // Every fourth span steps rhw through zero: infinite and undefined
    // coordinates; every third faces the screen with v constant along it.
    const bool facing = round % 3 == 0;
    const float rhw_step = facing ? 0.0f : round % 4 == 0 ? -rhw / 10 : uniform(-0.01f, 0.01f);
    const float v_step = facing ? 0.0f : uniform(-0.2f, 0.2f);
    const Attributes step{uniform(-0.004f, 0.004f), rhw_step, uniform(-0.2f, 0.2f), v_step};
    SpanContext context;
    context.texture = quads.View();
    context.step_x = step;
    context.diffuse = 0xFFFFFFFF;
    context.target = a.Surface();
    sse2(context, y, x_begin, x_end, start);
    context.target = b.Surface();
    avx2(context, y, x_begin, x_end, start);
    ASSERT_EQ(a.colour, b.colour) << "round " << round << ", pixels " << x_begin << " to " << x_end;
    ASSERT_EQ(a.depth, b.depth) << "round " << round;
  }
}

class InstructionSets : public ::testing::TestWithParam<DepthMode> {};

// Straight to the target, and added to it (the title picture).
TEST_P(InstructionSets, Avx2SpansMatchSse2Spans) {
  if (BestInstructionSet() != InstructionSet::Avx2) GTEST_SKIP() << "no AVX2 here";
  for (const bool added : {false, true}) SpansMatch(GetParam(), added);
}

TEST_P(InstructionSets, Avx2PointsMatchSse2Points) {
  if (BestInstructionSet() != InstructionSet::Avx2) GTEST_SKIP() << "no AVX2 here";
  std::mt19937 random(5);
  std::vector<std::uint16_t> texels(32 * 64);
  for (auto& t : texels) t = static_cast<std::uint16_t>(random());
  TextureQuads quads(32, 64, TexelFormat::Rgb565);
  quads.Build(texels.data(), 32);
  PixelState state;
  state.texture = &quads.View();
  state.bilinear = true;
  state.depth = GetParam();
  const PointFunction sse2 = SelectPixelFunctions(state, true, InstructionSet::Sse2).points;
  const PointFunction avx2 = SelectPixelFunctions(state, true, InstructionSet::Avx2).points;
  ASSERT_NE(sse2, avx2);

  const auto uniform = [&](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  // A small target, so that groups often share pixels (with other depths and colours).
  constexpr int kSide = 6;
  std::vector<PointGroup> groups(40);
  for (int round = 0; round < 1000; ++round) {
    Buffers a{std::vector<std::uint16_t>(kSide * kSide), std::vector<std::uint16_t>(kSide * kSide)};
    for (auto& c : a.colour) c = static_cast<std::uint16_t>(random());
    for (auto& z : a.depth) z = static_cast<std::uint16_t>(30000 + random() % 6000);
    Buffers b = a;
    const int count = 1 + static_cast<int>(random() % groups.size());
    for (int g = 0; g < count; ++g) {
      PointGroup& group = groups[static_cast<std::size_t>(g)];
      group.diffuse = random() % 4 == 0 ? 0xFFFFFFFF : static_cast<std::uint32_t>(random());
      for (int lane = 0; lane < 4; ++lane) {
        // About a third of the lanes after the first repeat the one before, as at a line's end.
        const int from = lane > 0 && random() % 3 == 0 ? lane - 1 : lane;
        const float rhw = uniform(0.05f, 2.0f);
        group.x[lane] = static_cast<int>(random() % kSide);
        group.y[lane] = static_cast<int>(random() % kSide);
        // Every fifth group may reach depths below 0 or beyond 1, which saturate.
        group.z[lane] = g % 5 == 0 ? uniform(-0.05f, 1.05f) : uniform(0.45f, 0.55f);
        group.rhw[lane] = rhw;
        group.u_rhw[lane] = uniform(-3, 3) * rhw;
        group.v_rhw[lane] = uniform(-3, 3) * rhw;
        if (from != lane) group.RepeatLane(from, lane);
      }
    }
    SpanContext context;
    context.texture = quads.View();
    context.target = {a.colour.data(), kSide, kSide, kSide, a.depth.data(), kSide};
    sse2(context, groups.data(), count);
    context.target = {b.colour.data(), kSide, kSide, kSide, b.depth.data(), kSide};
    avx2(context, groups.data(), count);
    ASSERT_EQ(a.colour, b.colour) << "round " << round << ", " << count << " groups";
    ASSERT_EQ(a.depth, b.depth) << "round " << round;
  }
}

// Its offsets are 32-bit: a target of more than 2^31 pixels is refused before
// any pixel is touched (the buffer here is read at offset 0 alone).
TEST(Avx2Points, RefuseTargetsTooLargeForTheirOffsets) {
  if (BestInstructionSet() != InstructionSet::Avx2) GTEST_SKIP() << "no AVX2 here";
  TextureQuads quads(4, 4, TexelFormat::Rgb565);
  PixelState state;
  state.texture = &quads.View();
  state.bilinear = true;
  const PointFunction points = SelectPixelFunctions(state, true, InstructionSet::Avx2).points;
  PointGroup group{};
  SpanContext context;
  context.texture = quads.View();
  std::uint16_t pixel = 0;
  context.target = {&pixel, 1 << 16, 1, (1 << 15) + 1, nullptr, 0};
  EXPECT_THROW(points(context, &group, 1), core::Overflow);
  context.target.height = 1 << 15;
  EXPECT_NO_THROW(points(context, &group, 1));
}

INSTANTIATE_TEST_SUITE_P(DepthModes, InstructionSets,
                         ::testing::Values(DepthMode::Off, DepthMode::Test, DepthMode::TestWrite));

}  // namespace
}  // namespace platform::raster::testing
