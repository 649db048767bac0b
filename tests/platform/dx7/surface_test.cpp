// Surfaces: the flipping chain and its presentation, fills, drawing
// contexts, text and the surface descriptions the device refuses.
#include <gtest/gtest.h>

#include "core/errors.h"
#include "headless_display.h"
#include "platform/gdi/text.h"

namespace platform::testing {
namespace {

// Copies values out during the call instead of keeping the pointer, so the checks do not depend on
// the buffer after Present returns.
struct RecordingPresenter : Presenter {
  int presented = 0;
  std::uint16_t first_pixel = 0;
  int width = 0, height = 0, pitch = 0;
  void Present(const std::uint16_t* pixels, int w, int h, int p) override {
    ++presented;
    first_pixel = pixels[0];
    width = w;
    height = h;
    pitch = p;
  }
};

TEST(Flip, SwapsThePicturesAndPresentsTheFrontOne) {
  RecordingPresenter window;
  HeadlessDisplay display(&window);
  // An empty rectangle stands for the whole surface, which is why pixel (5, 5) is filled as well.
  display.back->BltColorFill(RECT{}, 0x1234);
  display.primary->Flip(nullptr, DDFLIP_WAIT);
  EXPECT_EQ(window.presented, 1);
  EXPECT_EQ(window.first_pixel, 0x1234);
  EXPECT_EQ(window.width, 640);
  EXPECT_EQ(window.height, 480);
  // The pitch is counted in pixels, not bytes: a 640-pixel row of 16-bit values would be 1280
  // bytes.
  EXPECT_EQ(window.pitch, 640);
  // The surface objects keep their roles and exchange their contents, so the same pointers remain
  // valid after a flip.
  EXPECT_EQ(display.primary->Pixels().At(5, 5), 0x1234);
  EXPECT_EQ(display.back->Pixels().At(5, 5), 0);  // the old front picture
  // Flipping is asked of the front surface; the back buffer refuses it.
  EXPECT_THROW(display.back->Flip(nullptr, DDFLIP_WAIT), core::PlatformError);
}

TEST(Flip, HeadlessKeepsThePicture) {
  HeadlessDisplay display;
  display.back->BltColorFill(RECT{}, 0xF800);
  // With no presenter there is nothing to show the picture on, yet the exchange must still happen.
  display.primary->Flip(nullptr, DDFLIP_WAIT);
  EXPECT_EQ(display.primary->Pixels().At(639, 479), 0xF800);
}

TEST(BltColorFill, FillsARectangleOrTheWholeSurface) {
  HeadlessDisplay display;
  // Right and bottom are exclusive: this fills columns 10 to 29 and rows 20 to 24.
  display.back->BltColorFill(RECT{10, 20, 30, 25}, 0x001F);
  EXPECT_EQ(display.back->Pixels().At(10, 20), 0x001F);
  EXPECT_EQ(display.back->Pixels().At(29, 24), 0x001F);
  EXPECT_EQ(display.back->Pixels().At(30, 24), 0);
  // A rectangle that reaches past the surface is refused, not trimmed to fit.
  EXPECT_THROW(display.back->BltColorFill(RECT{0, 0, 641, 1}, 0), core::PlatformError);
}

TEST(DrawingContext, OneAtATimeAndNoFlipMeanwhile) {
  HeadlessDisplay display;
  // While this context is out, the back buffer gives no second one and the whole chain cannot
  // flip, even though the flip is asked of the primary.
  const HDC dc = display.back->GetDC();
  EXPECT_THROW(display.back->GetDC(), core::PlatformError);
  EXPECT_THROW(display.primary->Flip(nullptr, DDFLIP_WAIT), core::PlatformError);
  // A context that came from elsewhere is refused, and the refusal leaves the real one still to be
  // released.
  EXPECT_THROW(display.back->ReleaseDC(CreateCompatibleDC(nullptr)), core::PlatformError);
  display.back->ReleaseDC(dc);
  display.primary->Flip(nullptr, DDFLIP_WAIT);
}

// Topmost row with a lit pixel in columns [from, to).
int TopRow(const PixelView& p, int from, int to) {
  for (int y = 0; y < p.height; ++y) {
    for (int x = from; x < to; ++x) {
      if (p.At(x, y) != 0) return y;
    }
  }
  // With no lit pixel the result is one past the last row, so an empty area compares as lower than
  // any drawn one.
  return p.height;
}

TEST(DrawText, DrawsUtf8WithItsAccentsInTheForeColour) {
  HeadlessDisplay display;
  display.back->SetForeColor(0x00FFFF00);  // cyan as 0x00BBGGRR
  display.back->DrawText(10, 10, "e", false);
  display.back->DrawText(110, 10, "\xC3\xA9", false);  // e with an acute accent
  const PixelView p = display.back->Pixels();
  // Both letters are drawn at the same height, so their top rows compare directly. The - 1 asks
  // for a difference of at least two rows.
  EXPECT_LT(TopRow(p, 110, 130), TopRow(p, 10, 30) - 1);  // the accent rises above the e
  EXPECT_GE(TopRow(p, 10, 30), 10);
  // One pixel of the pure colour is enough, since pixels on a glyph's edges may be blended with
  // the background.
  bool cyan = false;
  for (int y = 10; y < 30; ++y) {
    for (int x = 10; x < 30; ++x) cyan |= p.At(x, y) == 0x07FF;
  }
  EXPECT_TRUE(cyan);
  // Nothing drawn outside the text, so the background shows through.
  EXPECT_EQ(p.At(5, 5), 0);
  EXPECT_EQ(p.At(60, 15), 0);
}

TEST(DrawText, TheHelpLinesFitOnTheScreen) {
  // The text starts at column 200, which leaves it 440 pixels.
  EXPECT_LE(200 + TextWidth("[Space] : Change render (skeleton/solid : squelette/solide)"), 640);
}

struct RefusedSurface {
  const char* what;
  DDSURFACEDESC2 desc;
};

DDSURFACEDESC2 Sized(std::uint32_t caps, std::uint32_t width, std::uint32_t height) {
  DDSURFACEDESC2 d;
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.dwWidth = width;
  d.dwHeight = height;
  d.ddsCaps.dwCaps = caps;
  return d;
}

// Works on its own copy of the description. The flag is set together with the format, because a
// description's flags say which of its fields count.
DDSURFACEDESC2 WithFormat(DDSURFACEDESC2 d, DDPIXELFORMAT f) {
  d.dwFlags |= DDSD_PIXELFORMAT;
  d.ddpfPixelFormat = f;
  return d;
}

// Differs from the accepted 16-bit format in the FourCC code alone, so that code must be what
// causes the refusal.
DDPIXELFORMAT FourCC() {
  DDPIXELFORMAT f = Rgb565Format();
  f.dwFourCC = 0x31545844;
  return f;
}

class CreateSurfaceRefuses : public ::testing::TestWithParam<RefusedSurface> {};

TEST_P(CreateSurfaceRefuses, WithAPlatformError) {
  // Exclusive mode and display mode are already set here, so the error comes from the description
  // itself.
  HeadlessDisplay display;
  EXPECT_THROW(display.ddraw->CreateSurface(GetParam().desc), core::PlatformError) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, CreateSurfaceRefuses,
    ::testing::Values(RefusedSurface{"texture without a size", Sized(DDSCAPS_TEXTURE, 0, 0)},
                      RefusedSurface{"huge texture", Sized(DDSCAPS_TEXTURE, 100000, 4)},
                      RefusedSurface{"FourCC texture", WithFormat(Sized(DDSCAPS_TEXTURE, 8, 8), FourCC())},
                      RefusedSurface{"24-bit depth", [] {
                                       // Starts from the valid 16-bit depth format and changes
                                       // just the bit depth.
                                       DDPIXELFORMAT f = Depth16Format();
                                       f.dwZBufferBitDepth = 24;
                                       return WithFormat(Sized(DDSCAPS_ZBUFFER, 8, 8), f);
                                     }()},
                      RefusedSurface{"no capabilities", DDSURFACEDESC2{}}));

TEST(CreateSurface, PrimaryNeedsTheDisplayMode) {
  DirectX7 dx;
  const auto ddraw = dx.DirectDrawCreate("");
  EXPECT_THROW(ddraw->SetDisplayMode(640, 480, 16, 0, 0), core::PlatformError);  // not exclusive yet
  ddraw->SetCooperativeLevel(nullptr, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
  DDSURFACEDESC2 chain;
  chain.dwFlags = DDSD_CAPS;
  chain.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  // Exclusive mode is held by now, but no display mode has been set: the attempt above failed.
  EXPECT_THROW(ddraw->CreateSurface(chain), core::PlatformError);
  // With exclusive mode in place, the 32-bit depth is what is refused; the same size at 16 bits is
  // what the other tests run on.
  EXPECT_THROW(ddraw->SetDisplayMode(640, 480, 32, 0, 0), core::PlatformError);
}

}  // namespace
}  // namespace platform::testing
