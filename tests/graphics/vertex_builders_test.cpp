// Vertex builders and the overlay quad.
#include <gtest/gtest.h>

#include "core/errors.h"
#include "graphics/vertex_builders.h"
#include "program_objects.h"

namespace marionette::testing {
namespace {

TEST(MakeLVertex, CopiesPositionColourAndCoordinates) {
  const D3DLVERTEX v = MakeLVertex({1, 2, 3}, 0xFFFFFFFF, 0.5, 1);
  EXPECT_EQ(v.x, 1);
  EXPECT_EQ(v.y, 2);
  EXPECT_EQ(v.z, 3);
  EXPECT_EQ(v.dwReserved, 0u);
  EXPECT_EQ(v.color, 0xFFFFFFFFu);
  // No specular colour is passed, yet the field is expected to be full white, not 0.
  EXPECT_EQ(v.specular, 0xFFFFFFFFu);
  EXPECT_EQ(v.tu, 0.5f);
  EXPECT_EQ(v.tv, 1.0f);
  // 1e300 fits a double but is far above the largest float, about 3.4e38. Narrowing it has to
  // throw, not store an infinity.
  EXPECT_THROW(MakeLVertex({}, 0, 1e300, 0), core::FloatingPoint);
}

TEST(MakeTLVertex, PacksBothColourRecords) {
  const D3DTLVERTEX v =
      MakeTLVertex(10, 20, 0, 0.5, MakeColorValue(0, 0, 0, 1), MakeColorValue(1, 1, 1, 1), 0, 1);
  EXPECT_EQ(v.sx, 10);
  EXPECT_EQ(v.sy, 20);
  EXPECT_EQ(v.rhw, 0.5f);
  // Opaque black packs to alpha FF over three zero bytes. It differs from the white specular, so
  // swapped colours would show.
  EXPECT_EQ(v.color, 0xFF000000u);
  EXPECT_EQ(v.specular, 0xFFFFFFFFu);
  EXPECT_EQ(v.tv, 1.0f);
}

// Every slot starts away from the origin, so a corner left unwritten shows.
class OverlayQuad : public ProgramObjects {
 protected:
  // Slots 0 to 4: with base 0 the corners go to base + 1 to base + 4, and slot 0 is left over.
  core::IndexedList<D3DTLVERTEX> list{0, 5};
  void SetUp() override {
    Viewport = {0, 0, 640, 480, 0, 1};
    for (D3DTLVERTEX& vertex : list) vertex.sx = vertex.sy = 99;
  }
};

// The rectangle as fractions of the viewport, then the pixel positions expected from it.
struct Corners {
  double left, top, right, bottom;
  float x0, y0, x1, y1;
};

class OverlayCorners : public OverlayQuad, public ::testing::WithParamInterface<Corners> {};

TEST_P(OverlayCorners, InStripOrderWithTheTextureOnceOver) {
  const Corners c = GetParam();
  // A value of its own shows at the end that the base slot itself is not written.
  list[0].sx = 77;
  BuildOverlayQuad(c.left, c.top, c.right, c.bottom, 0, list);
  // Top left, top right, bottom left, bottom right: the order in which a strip of two triangles
  // covers the rectangle.
  const float xs[4] = {c.x0, c.x1, c.x0, c.x1}, ys[4] = {c.y0, c.y0, c.y1, c.y1};
  for (int slot = 1; slot <= 4; ++slot) {
    EXPECT_FLOAT_EQ(list[slot].sx, xs[slot - 1]) << slot;
    EXPECT_FLOAT_EQ(list[slot].sy, ys[slot - 1]) << slot;
    // The remainder gives tu 0, 1, 0, 1 and the whole-number division gives tv 0, 0, 1, 1 over the
    // four slots.
    EXPECT_EQ(list[slot].tu, (slot - 1) % 2);
    EXPECT_EQ(list[slot].tv, (slot - 1) / 2);
    EXPECT_EQ(list[slot].sz, 0.0f);
    EXPECT_EQ(list[slot].rhw, 0.5f);
    EXPECT_EQ(list[slot].color, 0xFFFFFFFFu);
  }
  EXPECT_EQ(list[0].sx, 77);
}

// In the 640 x 480 viewport 0.8 * 480 = 384 and 0.3 * 640 = 192.
INSTANTIATE_TEST_SUITE_P(Rectangles, OverlayCorners,
                         ::testing::Values(Corners{0, 0.8, 0.3, 1, 0, 384, 192, 480},
                                           Corners{0, 0, 1, 1, 0, 0, 640, 480}));

TEST_F(OverlayQuad, SlotOutsideTheListFailsAfterTheEarlierWrites) {
  // Base 1 needs slots 2 to 5, and the list ends at 4.
  EXPECT_THROW(BuildOverlayQuad(0, 0.8, 0.3, 1, 1, list), core::IndexOutOfRange);
  EXPECT_FLOAT_EQ(list[2].sx, 0);    // base + 1
  EXPECT_FLOAT_EQ(list[3].sx, 192);  // base + 2
  EXPECT_EQ(list[4].sx, 99);         // base + 3 comes after the failing base + 4
}

TEST_F(OverlayQuad, BeforeTheViewportEveryCornerIsTheOrigin) {
  // Width and height are 0, so every fraction scales to 0. The 99 from SetUp shows that the zeros
  // were written.
  Viewport = D3DVIEWPORT7{};
  BuildOverlayQuad(0, 0.8, 0.3, 1, 0, list);
  for (int slot = 1; slot <= 4; ++slot) {
    EXPECT_EQ(list[slot].sx, 0);
    EXPECT_EQ(list[slot].sy, 0);
  }
}

}  // namespace
}  // namespace marionette::testing
