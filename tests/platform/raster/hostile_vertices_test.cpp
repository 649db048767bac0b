// Vertices, texture coordinates and matrices far outside what a scene holds:
// far corners, infinities, not-a-numbers, w at or near 0, pre-transformed
// positions and rhw of any value. Each draws without undefined behaviour (the
// sanitizer builds fail on an overflow or a division by zero) and writes no
// pixel outside the viewport; where a primitive is partly visible its visible
// part is drawn, as much of it as of the same primitive with the far corner
// at a distance the float holds well.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "camera.h"
#include "canvas.h"
#include "platform/raster/texture_quads.h"

namespace platform::raster::testing {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A 48 x 48 viewport in the middle of a 64 x 64 target.
constexpr Viewport kViewport{8, 8, 48, 48, 0, 1};

// The level camera, near plane 1.
Matrix Camera() { return LevelCamera(0, 1, 100); }

// A camera whose near plane passes through the eye: z = w = the depth, so a
// vertex can be in front of the near plane with w at or near 0.
Matrix EyeOnNearPlane() {
  Matrix m;
  m.m[0][0] = m.m[1][1] = m.m[2][2] = m.m[2][3] = 1;
  return m;
}

Matrix With(Matrix m, int row, int column, float value) {
  m.m[row][column] = value;
  return m;
}

// A pre-transformed vertex with an rhw of its own.
Record ScreenRhw(float x, float y, float rhw) {
  Record r = Screen(x, y);
  r.w = rhw;
  return r;
}

Record Textured(Record r, float u, float v) {
  r.u = u;
  r.v = v;
  return r;
}

// What is drawn: nothing; some pixels; any number (a corner behind the
// floor on w takes most of the triangle's projection with it, leaving a
// sliver that may cover no pixel centre).
enum class Drawn { Nothing, Some, Either };
constexpr Drawn kNothing = Drawn::Nothing, kSome = Drawn::Some, kEither = Drawn::Either;

struct HostileCase {
  const char* name;
  std::vector<Record> records;
  Drawn drawn;
  std::vector<Record> reference = {};  // when given: as many pixels, give or take a row
  Primitive primitive = Primitive::TriangleList;
  Matrix transform = Camera();
  bool pretransformed = false;
  bool textured = false;
};

std::ostream& operator<<(std::ostream& out, const HostileCase& c) { return out << c.name; }

std::string CaseName(const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; }

class HostileVertices : public ::testing::TestWithParam<HostileCase> {
 public:
  // Draws the records into a fresh canvas; gives the pixels drawn in the
  // viewport after checking that none was drawn outside it.
  int DrawnPixels(const std::vector<Record>& records) {
    const HostileCase& c = GetParam();
    Canvas canvas(64, 64);
    std::vector<std::uint16_t> white(8 * 8, 0xFFFF);
    TextureQuads texture(8, 8, TexelFormat::Rgb565);
    texture.Build(white.data(), 8);
    DrawState state;
    state.pretransformed = c.pretransformed;
    state.transform = c.transform;
    state.viewport = kViewport;
    state.cull = Cull::None;
    state.pixels.depth = DepthMode::TestWrite;
    if (c.textured) {
      state.pixels.texture = &texture.View();
      state.minify_linear = true;  // the filters differ: each triangle is measured
    }
    canvas.Draw(state, c.primitive, records);
    int drawn = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const bool inside = x >= 8 && x < 56 && y >= 8 && y < 56;
        const std::size_t at = std::size_t(y) * 64 + x;
        if (inside) {
          drawn += canvas.colour[at] != 0;
        } else {
          EXPECT_EQ(canvas.colour[at], 0) << x << ", " << y;
          EXPECT_EQ(canvas.depth[at], 0xFFFF) << x << ", " << y;
        }
      }
    }
    return drawn;
  }
};

TEST_P(HostileVertices, DrawWithinTheViewport) {
  const HostileCase& c = GetParam();
  const int drawn = DrawnPixels(c.records);
  if (c.drawn == Drawn::Nothing) {
    EXPECT_EQ(drawn, 0);
  } else if (c.drawn == Drawn::Some) {
    EXPECT_GT(drawn, 0);
  }
  if (!c.reference.empty()) {
    EXPECT_LE(std::abs(drawn - DrawnPixels(c.reference)), kViewport.width);
  }
}

using R = std::vector<Record>;
constexpr Primitive kLines = Primitive::LineList;

// Far corners sideways, ahead and behind, each against the same primitive
// with the corner at a million.
INSTANTIATE_TEST_SUITE_P(
    FarCorners, HostileVertices,
    ::testing::Values(
        HostileCase{"sideways_1e18", R{World(0, 0, 10), World(1e18f, 0, 10), World(0, -5, 10)}, kSome,
                    R{World(0, 0, 10), World(1e6f, 0, 10), World(0, -5, 10)}},
        HostileCase{"sideways_1e20", R{World(0, 0, 10), World(1e20f, 0, 10), World(0, -5, 10)}, kSome,
                    R{World(0, 0, 10), World(1e6f, 0, 10), World(0, -5, 10)}},
        HostileCase{"sideways_3e38", R{World(0, 0, 10), World(3e38f, 0, 10), World(0, -5, 10)}, kSome,
                    R{World(0, 0, 10), World(1e6f, 0, 10), World(0, -5, 10)}},
        HostileCase{"sideways_minus_3e38", R{World(0, 0, 10), World(-3e38f, 0, 10), World(0, -5, 10)}, kSome,
                    R{World(0, 0, 10), World(-1e6f, 0, 10), World(0, -5, 10)}},
        // Beyond the far plane, with a corner between the eye and the near
        // plane: clipped at the near plane from the far corner, the new
        // vertex would come out at w = 0.
        HostileCase{"ahead_1e20_past_the_near_plane", R{World(0, 0, 1e20f), World(0, 1, 0.5f), World(5, -5, 10)},
                    kSome, R{World(0, 0, 1e6f), World(0, 1, 0.5f), World(5, -5, 10)}},
        HostileCase{"ahead_1e18_past_the_near_plane", R{World(0, 0, 1e18f), World(0, 1, 0.5f), World(5, -5, 10)},
                    kSome, R{World(0, 0, 1e6f), World(0, 1, 0.5f), World(5, -5, 10)}},
        HostileCase{"behind_minus_3e38", R{World(0, -5, 10), World(5, -5, 10), World(0, -5, -3e38f)}, kSome,
                    R{World(0, -5, 10), World(5, -5, 10), World(0, -5, -1e6f)}},
        HostileCase{"line_sideways_1e20", R{World(0, 0, 10), World(1e20f, 0, 10)}, kSome,
                    R{World(0, 0, 10), World(1e6f, 0, 10)}, kLines},
        HostileCase{"line_ahead_1e20_past_the_near_plane", R{World(0.5f, 0.5f, 1e20f), World(0.5f, 0.5f, 0.5f)},
                    kSome, R{World(0.5f, 0.5f, 1e6f), World(0.5f, 0.5f, 0.5f)}, kLines},
        HostileCase{"line_behind_minus_3e38", R{World(0, -1, 10), World(0, -1, -3e38f)}, kSome,
                    R{World(0, -1, 10), World(0, -1, -1e6f)}, kLines}),
    CaseName);

// Coordinates that are infinite or not numbers, in positions, texture
// coordinates and matrices, or that overflow on the way: nothing is drawn.
INSTANTIATE_TEST_SUITE_P(
    NotFinite, HostileVertices,
    ::testing::Values(
        HostileCase{"infinite_corner", R{World(0, 0, 10), World(kInfinity, 0, 10), World(0, -5, 10)}, kNothing},
        HostileCase{"nan_corner", R{World(0, 0, 10), World(5, 0, 10), World(0, kNaN, 10)}, kNothing},
        HostileCase{"ahead_3e38_overflows", R{World(0, 0, 10), World(5, 0, 10), World(0, 0, 3e38f)}, kNothing},
        HostileCase{.name = "nan_texture_coordinate",
                    .records = R{World(0, 0, 10), Textured(World(5, 0, 10), kNaN, 0), World(0, -5, 10)},
                    .drawn = kNothing,
                    .textured = true},
        HostileCase{.name = "infinite_texture_coordinate",
                    .records = R{World(0, 0, 10), World(5, 0, 10), Textured(World(0, -5, 10), 0, -kInfinity)},
                    .drawn = kNothing,
                    .textured = true},
        // Finite, but not once divided by w.
        HostileCase{.name = "texture_coordinate_over_a_small_w",
                    .records = R{Textured(World(0, 0, 0.01f), 3e38f, 0), World(1, 0, 1), World(0, -1, 1)},
                    .drawn = kNothing,
                    .transform = EyeOnNearPlane(),
                    .textured = true},
        HostileCase{.name = "nan_in_the_matrix",
                    .records = R{World(0, 0, 10), World(5, 0, 10), World(0, -5, 10)},
                    .drawn = kNothing,
                    .transform = With(Camera(), 0, 0, kNaN)},
        HostileCase{.name = "infinite_translation",
                    .records = R{World(0, 0, 10), World(5, 0, 10), World(0, -5, 10)},
                    .drawn = kNothing,
                    .transform = With(Camera(), 3, 1, kInfinity)},
        HostileCase{"nan_line_end", R{World(0, 0, 10), World(kNaN, 0, 10)}, kNothing, {}, kLines},
        HostileCase{.name = "nan_line_texture_coordinate",
                    .records = R{World(0, 0, 10), Textured(World(5, 0, 10), 0, kNaN)},
                    .drawn = kNothing,
                    .primitive = kLines,
                    .textured = true}),
    CaseName);

// Finite values at the float's ends: huge texture coordinates, a huge
// matrix scale, w just above, at, below the floor and below 0.
INSTANTIATE_TEST_SUITE_P(
    Extremes, HostileVertices,
    ::testing::Values(
        HostileCase{.name = "texture_coordinates_3e38",
                    .records = R{Textured(World(0, 0, 10), 3e38f, -3e38f), World(5, 0, 10), World(0, -5, 10)},
                    .drawn = kSome,
                    .reference = R{World(0, 0, 10), World(5, 0, 10), World(0, -5, 10)},
                    .textured = true},
        HostileCase{.name = "matrix_scale_1e30",
                    .records = R{World(0, 0, 10), World(1, 0, 10), World(0, -5, 10)},
                    .drawn = kSome,
                    .reference = R{World(0, 0, 10), World(1e6f, 0, 10), World(0, -5, 10)},
                    .transform = With(Camera(), 0, 0, 1e30f)},
        HostileCase{.name = "w_just_above_the_floor",
                    .records = R{World(0, 0, 2e-5f), World(1, 0, 1), World(0, -1, 1)},
                    .drawn = kSome,
                    .reference = R{World(0, 0, 1e-3f), World(1, 0, 1), World(0, -1, 1)},
                    .transform = EyeOnNearPlane()},
        HostileCase{.name = "w_below_the_floor",
                    .records = R{World(0, 0, 1e-7f), World(1, 0, 1), World(0, -1, 1)},
                    .drawn = kEither,
                    .transform = EyeOnNearPlane()},
        HostileCase{.name = "w_0",
                    .records = R{World(0, 0, 0), World(1, 0, 1), World(0, -1, 1)},
                    .drawn = kEither,
                    .transform = EyeOnNearPlane()},
        HostileCase{.name = "w_just_below_0",
                    .records = R{World(0, 0, -1e-30f), World(1, 0, 1), World(0, -1, 1)},
                    .drawn = kEither,
                    .transform = EyeOnNearPlane()},
        HostileCase{.name = "far_off_with_w_near_0",
                    .records = R{World(1e20f, 0, 1e-20f), World(1, 0, 1), World(0, -1, 1)},
                    .drawn = kEither,
                    .transform = EyeOnNearPlane()},
        HostileCase{.name = "line_w_0",
                    .records = R{World(0, 0, 0), World(1, -1, 1)},
                    .drawn = kEither,
                    .primitive = kLines,
                    .transform = EyeOnNearPlane()}),
    CaseName);

// Pre-transformed vertices: screen positions and rhw of any value.
HostileCase Pretransformed(HostileCase c) {
  c.pretransformed = true;
  return c;
}

INSTANTIATE_TEST_SUITE_P(
    PreTransformed, HostileVertices,
    ::testing::Values(
        Pretransformed({"sx_1e30", R{Screen(16, 16), Screen(1e30f, 16), Screen(16, 40)}, kSome,
                        R{Screen(16, 16), Screen(1e6f, 16), Screen(16, 40)}}),
        Pretransformed({"sy_minus_3e38", R{Screen(16, 16), Screen(40, 16), Screen(16, -3e38f)}, kSome,
                        R{Screen(16, 16), Screen(40, 16), Screen(16, -1e6f)}}),
        Pretransformed({"rhw_tiny", R{Screen(16, 16), ScreenRhw(40, 16, 1e-30f), Screen(16, 40)}, kSome,
                        R{Screen(16, 16), Screen(40, 16), Screen(16, 40)}}),
        Pretransformed({"rhw_negative", R{Screen(16, 16), ScreenRhw(40, 16, -1), Screen(16, 40)}, kSome}),
        Pretransformed({"rhw_huge", R{Screen(16, 16), ScreenRhw(40, 16, 1e30f), Screen(16, 40)}, kEither}),
        Pretransformed({"rhw_infinite", R{Screen(16, 16), ScreenRhw(40, 16, kInfinity), Screen(16, 40)}, kEither}),
        Pretransformed({"rhw_0", R{Screen(16, 16), ScreenRhw(40, 16, 0), Screen(16, 40)}, kNothing}),
        Pretransformed({"rhw_nan", R{Screen(16, 16), ScreenRhw(40, 16, kNaN), Screen(16, 40)}, kNothing}),
        // Back in clip space, 3e38 / 24 pixels times w = 1000 overflows.
        Pretransformed({"sx_3e38_with_a_small_rhw", R{Screen(16, 16), ScreenRhw(3e38f, 16, 1e-3f), Screen(16, 40)},
                        kNothing}),
        Pretransformed({"sx_infinite", R{Screen(16, 16), Screen(kInfinity, 16), Screen(16, 40)}, kNothing}),
        Pretransformed({"sy_nan", R{Screen(16, 16), Screen(40, kNaN), Screen(16, 40)}, kNothing}),
        Pretransformed({"line_sx_1e30", R{Screen(16, 16), Screen(1e30f, 40)}, kSome,
                        R{Screen(16, 16), Screen(1e6f, 40)}, kLines}),
        Pretransformed({"line_rhw_huge", R{Screen(16, 16), ScreenRhw(40, 40, 1e30f)}, kEither, {}, kLines}),
        Pretransformed({"line_rhw_0", R{Screen(16, 16), ScreenRhw(40, 40, 0)}, kNothing, {}, kLines})),
    CaseName);

}  // namespace
}  // namespace platform::raster::testing
