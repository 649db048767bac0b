// The device: its draw calls' checks, its defaults, clearing and the ground
// square of the program seen from the program's camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "drawing_threads.h"
#include "headless_display.h"
#include "platform/dx7/enumerations.h"
#include "platform/dx7/matrix.h"

namespace platform::testing {
namespace {

// Draws small shapes through a Direct3DDevice7 and judges the result by reading back 16-bit pixels
// from the back buffer, the depth buffer and the primary surface, or by expecting a
// core::PlatformError. The fixture gives each of its tests a display, a device, a vertex list and
// an index list of its own, so a test may spoil them freely. A draw needs an open scene, and
// vertices of the D3DFVF_LVERTEX format also need lighting off. The test on several threads does
// without the fixture and builds its display after the threads are set up.
D3DLVERTEX Lit(float x, float y, float z, D3DCOLOR colour = 0xFFFFFFFF) {
  D3DLVERTEX v;
  v.x = x;
  v.y = y;
  v.z = z;
  v.color = v.specular = colour;
  return v;
}

// The members are public because the draw functions in BadDraw are lambdas outside the class that
// reach in to change indices and to read triangle.
class DeviceTest : public ::testing::Test {
 public:
  HeadlessDisplay display;
  // Bound to the display's own device, so display must stay declared above it: members are
  // initialised in the order of their declaration.
  Direct3DDevice7& device = *display.device;
  // With the default identity transforms and a 640 x 480 viewport, x from 0 to 1 covers columns
  // 320 to 640 and y from 0 to -1 covers rows 240 to 480. The corners run clockwise on the screen,
  // which the default D3DCULL_CCW keeps, and a depth of 0.5 lies inside the range 0 to 1.
  std::vector<D3DLVERTEX> triangle = {Lit(0, 0, 0.5f), Lit(1, 0, 0.5f), Lit(0, -1, 0.5f)};
  std::vector<std::int16_t> indices = {0, 1, 2};

  // Compares raw RGB565 values, so 0xFFFF counts white and 0x07E0 pure green. row_to is exclusive:
  // rows 260 to 480 are 220 rows.
  int CountPixels(std::uint16_t value, int row_from = 0, int row_to = 480) const {
    const PixelView p = display.back->Pixels();
    int n = 0;
    for (int y = row_from; y < row_to; ++y) {
      for (int x = 0; x < p.width; ++x) n += p.At(x, y) == value;
    }
    return n;
  }
};

struct BadDraw {
  const char* what;
  std::function<void(DeviceTest&, Direct3DDevice7&)> draw;
};

class DrawChecks : public DeviceTest, public ::testing::WithParamInterface<BadDraw> {};

TEST_P(DrawChecks, RaisesAPlatformErrorInsteadOfReadingOutside) {
  // Lighting goes off and a scene is opened first, since either one left undone would raise the
  // same error and hide the fault the case is about.
  device.SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
  device.BeginScene();
  EXPECT_THROW(GetParam().draw(*this, device), core::PlatformError) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawChecks,
    ::testing::Values(
        BadDraw{"index naming no vertex", [](DeviceTest& t, Direct3DDevice7& d) {
                  t.indices[2] = 3;
                  d.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, t.triangle.data(), 3,
                                         t.indices.data(), 3, 0);
                }},
        BadDraw{"index beyond the vertices handed over", [](DeviceTest& t, Direct3DDevice7& d) {
                  // The array does hold a third vertex, but the call declares only two, so index 2
                  // must be judged by the count and not by the memory behind it.
                  d.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, t.triangle.data(), 2,
                                         t.indices.data(), 3, 0);
                }},
        BadDraw{"negative index", [](DeviceTest& t, Direct3DDevice7& d) {
                  // As an unsigned 16-bit number -1 would be 65535, which is beyond the three
                  // vertices as well.
                  t.indices[0] = -1;
                  d.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, t.triangle.data(), 3,
                                         t.indices.data(), 3, 0);
                }},
        BadDraw{"index count not a multiple of 3", [](DeviceTest& t, Direct3DDevice7& d) {
                  d.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, t.triangle.data(), 3,
                                         t.indices.data(), 2, 0);
                }},
        BadDraw{"no index list", [](DeviceTest& t, Direct3DDevice7& d) {
                  d.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, t.triangle.data(), 3,
                                         nullptr, 3, 0);
                }},
        BadDraw{"strip of two", [](DeviceTest& t, Direct3DDevice7& d) {
                  d.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, t.triangle.data(), 2, 0);
                }},
        BadDraw{"odd line list", [](DeviceTest& t, Direct3DDevice7& d) {
                  d.DrawPrimitive(D3DPT_LINELIST, D3DFVF_LVERTEX, t.triangle.data(), 3, 0);
                }},
        BadDraw{"no vertices", [](DeviceTest&, Direct3DDevice7& d) {
                  d.DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, nullptr, 3, 0);
                }},
        BadDraw{"negative count", [](DeviceTest& t, Direct3DDevice7& d) {
                  // -3 is a multiple of three, so only its sign can be the reason for refusing it.
                  d.DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, t.triangle.data(), -3, 0);
                }},
        BadDraw{"vertex format", [](DeviceTest& t, Direct3DDevice7& d) {
                  d.DrawPrimitive(D3DPT_TRIANGLELIST, 0x142, t.triangle.data(), 3, 0);
                }},
        BadDraw{"point list", [](DeviceTest& t, Direct3DDevice7& d) {
                  d.DrawPrimitive(D3DPT_POINTLIST, D3DFVF_LVERTEX, t.triangle.data(), 3, 0);
                }},
        BadDraw{"outside a scene", [](DeviceTest& t, Direct3DDevice7& d) {
                  // Closes the scene that the test body opened; the draw itself would be valid.
                  d.EndScene();
                  d.DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, t.triangle.data(), 3, 0);
                }}));

// Indices are checked several at a time: a bad one is found and named at
// every position of a longer list, against small and large vertex counts.
TEST_F(DeviceTest, NamesTheFirstBadIndexOfALongList) {
  device.SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
  device.BeginScene();
  // As many vertices as the largest limit declares, so that every valid index has memory behind
  // it. They all share one point, so the triangles have no area.
  std::vector<D3DLVERTEX> vertices(40000, Lit(0, 0, 0.5f));
  struct Limit {
    std::int32_t vertex_count;
    std::vector<std::int16_t> bad;
  };
  // Each bad value sits at an edge: with 3 vertices the first index too many is 3, with 32767 it
  // is 32767. With 40000 no positive 16-bit index can be too large, which leaves only the negative
  // ones to refuse.
  const Limit limits[] = {{3, {3, -1, 32767}}, {32767, {32767, -32768}}, {40000, {-1}}};
  for (const Limit& limit : limits) {
    // The cap keeps the value within 16 bits: 40000 vertices give 32767, where 39999 would wrap to
    // -25537. The other limits give 2 and 32766.
    const auto highest = std::int16_t(std::min(limit.vertex_count, 32768) - 1);
    std::vector<std::int16_t> list(27);
    // The list reads highest, 1, 2, highest, 1, 2 and so on. Its 27 entries make nine whole
    // triangles but no whole number of groups of eight, so a check that goes by eights also has a
    // remainder to handle.
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = i % 3 == 0 ? highest : std::int16_t(i % 3);
    // The unspoilt list has to pass first, so that an error further down can only come from the
    // index put in.
    EXPECT_NO_THROW(device.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, vertices.data(),
                                                limit.vertex_count, list.data(), 27, 0));
    for (const std::int16_t bad : limit.bad) {
      for (std::size_t position = 0; position < list.size(); ++position) {
        std::vector<std::int16_t> wrong = list;
        wrong[position] = bad;
        wrong.back() = bad;  // a later bad index is not the one named
        try {
          device.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, vertices.data(),
                                      limit.vertex_count, wrong.data(), 27, 0);
          ADD_FAILURE() << "no error for index " << bad << " at " << position;
        } catch (const core::PlatformError& e) {
          // Positions count from zero. The space after the number matters: without it "at position
          // 2" would also be found in "at position 26", the place of the later bad index.
          EXPECT_NE(std::string(e.what()).find("at position " + std::to_string(position) + " "),
                    std::string::npos)
              << e.what();
        }
      }
    }
  }
}

TEST_F(DeviceTest, StartsWithIdentityTransformsAndDepthOn) {
  D3DMATRIX m;
  for (auto type : {D3DTRANSFORMSTATE_WORLD, D3DTRANSFORMSTATE_VIEW, D3DTRANSFORMSTATE_PROJECTION}) {
    device.GetTransform(type, m);
    // The ones and zeros of an identity matrix add up exactly in floating point, so the sums can
    // be compared for equality: the diagonal gives 4, the three elements sampled off it give 0.
    EXPECT_EQ(m._11 + m._22 + m._33 + m._44, 4.0f);
    EXPECT_EQ(m._41 + m._12 + m._34, 0.0f);
  }
  EXPECT_EQ(device.GetRenderState(D3DRENDERSTATE_ZENABLE), D3DZB_TRUE);
  EXPECT_EQ(device.GetRenderState(D3DRENDERSTATE_CULLMODE), D3DCULL_CCW);
  D3DVIEWPORT7 v;
  device.GetViewport(v);
  EXPECT_EQ(v.dwWidth, 640u);
  EXPECT_EQ(v.dwHeight, 480u);
}

TEST_F(DeviceTest, LitVerticesNeedLightingOff) {
  device.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0);
  device.BeginScene();
  // Lighting is on from the start, so this draw is refused. The scene survives the refusal: the
  // same call succeeds below once the state is changed.
  EXPECT_THROW(device.DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, triangle.data(), 3, 0),
               core::PlatformError);
  device.SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
  device.DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, triangle.data(), 3, 0);
  // Counted while the scene is still open, so reading the back buffer must already show the draw.
  // The clear to 0 rules out white pixels from anywhere else.
  EXPECT_GT(CountPixels(0xFFFF), 0);
}

TEST_F(DeviceTest, RefusesStatesItCannotDraw) {
  EXPECT_THROW(device.SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD), core::PlatformError);
  EXPECT_THROW(device.SetRenderState(D3DRENDERSTATE_FILLMODE, D3DFILL_POINT), core::PlatformError);
  EXPECT_THROW(device.SetRenderState(D3DRENDERSTATETYPE(160), 1), core::PlatformError);
  EXPECT_THROW(device.SetTextureStageState(1, D3DTSS_MINFILTER, D3DTFN_LINEAR), core::PlatformError);
  EXPECT_THROW(device.SetTexture(0, display.back), core::PlatformError);  // not a texture
  // One column wider than the 640 of the back buffer, the smallest excess there is.
  D3DVIEWPORT7 too_wide{0, 0, 641, 480, 0, 1};
  EXPECT_THROW(device.SetViewport(too_wide), core::PlatformError);
}

TEST_F(DeviceTest, ClearSetsColourAndDepthInsideTheViewport) {
  device.SetViewport({100, 50, 200, 100, 0, 1});
  // Larger than the viewport on every side, so the clear has to cut it down to columns 100 to 299
  // and rows 50 to 149.
  const D3DRECT rect{0, 0, 640, 480};
  device.Clear(1, &rect, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00, 0.5f, 0);
  EXPECT_EQ(CountPixels(0x07E0), 200 * 100);
  EXPECT_EQ(display.back->Pixels().At(100, 50), 0x07E0);
  EXPECT_EQ(display.back->Pixels().At(99, 50), 0);
  // The last pixel inside the viewport. Half of 65535 is 32767.5, which is stored rounded up as
  // 32768; one column further on, the depth is still the 0 it had before the clear.
  EXPECT_EQ(display.depth->Pixels().At(299, 149), 32768);
  EXPECT_EQ(display.depth->Pixels().At(300, 149), 0);
  EXPECT_THROW(device.Clear(1, &rect, D3DCLEAR_STENCIL, 0, 1, 0), core::PlatformError);
}

TEST_F(DeviceTest, TextureFormatsAreRgb565ThenArgb4444) {
  const auto formats = device.GetTextureFormatsEnum();
  ASSERT_EQ(formats->GetCount(), 2);
  DDPIXELFORMAT f;
  // Items count from 1 to GetCount(), so 2 is the last valid one and 3 is refused.
  formats->GetItem(1, f);
  EXPECT_EQ(f.dwRGBBitCount, 16u);
  EXPECT_EQ(f.dwRBitMask, 0xF800u);
  EXPECT_EQ(f.dwRGBAlphaBitMask, 0u);
  formats->GetItem(2, f);
  EXPECT_EQ(f.dwRGBAlphaBitMask, 0xF000u);
  EXPECT_THROW(formats->GetItem(3, f), core::PlatformError);
  EXPECT_EQ(device.GetDeviceGuid(), "IID_IDirect3DRGBDevice");
}

// The program's ground square, as it lists it, from its camera: kept by
// the default culling, clipped behind the eye, filling the screen below the
// horizon and nothing above it.
TEST_F(DeviceTest, GroundSquareFromTheProgramsCamera) {
  display.UseProgramCamera();
  device.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
  const std::vector<D3DLVERTEX> ground = {Lit(500, 0, -500), Lit(-500, 0, -500), Lit(500, 0, 500),
                                          Lit(-500, 0, 500)};
  device.BeginScene();
  device.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, ground.data(), 4, 0);
  device.EndScene();
  EXPECT_EQ(CountPixels(0xFFFF, 0, 240), 0);
  // Rows 240 to 259 are left unchecked: the square ends at a finite distance, so its far edge lies
  // a little below the horizon. From row 260 down every pixel must be white, 640 * 220 = 140800 of
  // them.
  EXPECT_EQ(CountPixels(0xFFFF, 260, 480), 640 * 220);
}

// A body triangle with one corner far away (1e20, or 1e18), drawn as the
// program draws the body (a fifth of the model's size, 30 above the ground,
// here turned a quarter) from its camera. Clipped at the near plane from
// the far corner, a new vertex came out at w = 0; now the visible part is
// drawn, as much of it as with the corner at a million. The sanitizer builds
// fail on any overflow or division by zero.
TEST_F(DeviceTest, FarCornerFromTheProgramsCamera) {
  display.UseProgramCamera();
  D3DMATRIX world = IdentityMatrix();
  world._11 = world._33 = 0;
  // Points are row vectors, so _13 sends the model's x to the world's -z and _31 sends its z to
  // the world's x. The corner (0, -22, 1000) lands at (200, 25.6, 0) and (far, 0, 0) at (0, 30,
  // -0.2 * far).
  world._13 = -0.2f;
  world._31 = world._22 = 0.2f;
  world._42 = 30;
  device.SetTransform(D3DTRANSFORMSTATE_WORLD, world);
  // The triangle must be drawn whichever way round it appears from the camera after the turn.
  device.SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  const auto drawn = [&](float far) {
    device.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
    const std::vector<D3DLVERTEX> body = {Lit(0, 0, 0), Lit(far, 0, 0), Lit(0, -22, 1000)};
    device.BeginScene();
    device.DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, body.data(), 3, 0);
    device.EndScene();
    return CountPixels(0xFFFF);
  };
  const int reference = drawn(1e6f);
  // Guards the comparison below, which would also hold if nothing were drawn in either case.
  EXPECT_GT(reference, 1000);
  // The tolerance equals one full row of pixels. Squaring 1e20 exceeds the range of a float while
  // squaring 1e18 does not, so the two corners strain the arithmetic differently.
  for (const float far : {1e20f, 1e18f}) EXPECT_NEAR(drawn(far), reference, 640) << far;
}

// On several threads the device keeps its clears and draws for the bands and
// draws them at EndScene; whatever touches a surface they use before that
// (reading, filling, changing a texture, flipping) has them finished first,
// so it comes after them as the calls did.
TEST(DeviceOnThreads, FinishesKeptDrawingBeforeAnythingTouchesItsSurfaces) {
  // Declared before the display, so it is set up first and destroyed last.
  const marionette::testing::DrawingThreads drawing(4);
  HeadlessDisplay display;
  Direct3DDevice7& device = *display.device;
  device.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF0000, 1, 0);
  EXPECT_EQ(display.back->Pixels().At(300, 300), 0xF800);

  const auto texture = display.Texture(8, 8);
  std::ranges::fill(texture->WritablePixels().pixels, std::uint16_t{0xFFFF});
  const auto square = [](float side) {
    const auto corner = [](float x, float y) {
      D3DTLVERTEX t;
      // These vertices are already in screen pixels and rhw is 1, so no transform or perspective
      // takes part. The texture has a single colour at any time, so the texture coordinates do not
      // affect the result.
      t.sx = x, t.sy = y, t.sz = 0.5f, t.rhw = 1, t.color = 0xFFFFFFFF, t.tu = x / 100, t.tv = y / 100;
      return t;
    };
    return std::vector<D3DTLVERTEX>{corner(0, 0), corner(side, 0), corner(0, side), corner(side, side)};
  };
  const std::vector<D3DTLVERTEX> large = square(100), small = square(30);
  device.SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  device.SetTexture(0, texture);
  device.BeginScene();
  device.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, large.data(), 4, 0);  // white
  // The large square has to be finished with the white texels before they are overwritten; drawn
  // any later it would come out black.
  std::ranges::fill(texture->WritablePixels().pixels, std::uint16_t{0});
  display.back->BltColorFill(RECT{40, 40, 60, 60}, 0x001F);  // blue over the white
  // Has the same depth as the large square and must still replace it, now sampling the black
  // texture.
  device.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, small.data(), 4, 0);  // black
  device.EndScene();
  const PixelView drawn = display.back->Pixels();
  // Each pixel isolates one step: (80, 80) only the large square, (50, 50) the fill over it, (10,
  // 10) the small square over it, and (150, 150) the first clear.
  EXPECT_EQ(drawn.At(80, 80), 0xFFFF);
  EXPECT_EQ(drawn.At(50, 50), 0x001F);
  EXPECT_EQ(drawn.At(10, 10), 0);
  EXPECT_EQ(drawn.At(150, 150), 0xF800);

  device.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1, 0);
  // The blue clear must reach the back buffer before the surfaces change places, or the primary
  // would not show it.
  display.primary->Flip(nullptr, DDFLIP_WAIT);
  EXPECT_EQ(display.primary->Pixels().At(320, 240), 0x001F);
}

}  // namespace
}  // namespace platform::testing
