#pragma once
// Text drawn into a surface's pixels: "DejaVu Sans" as fontconfig finds it,
// rendered by SDL2_ttf, anti-aliased onto the pixels already there (the
// background stays as it is). Glyphs are rendered once and kept, so drawing
// the same characters again takes no memory.
#include <string_view>

#include "platform/gdi/pixels.h"

namespace platform {

constexpr const char* kTextFont = "DejaVu Sans";
constexpr int kTextPixelSize = 13;  // the font's size in pixels (points at 72 per inch)
constexpr int kLargestTextPixelSize = 256;

// Draws UTF-8 text with its top-left corner at (x, y), `pixel_size` pixels
// high (1 to kLargestTextPixelSize); parts outside the picture are left out,
// a malformed sequence draws as U+FFFD (see core::TakeCodePoint). Raises
// core::PlatformError when no font is found or the size is none of these.
void DrawText(PixelBuffer& target, int x, int y, std::string_view utf8, Rgba8 colour,
              int pixel_size = kTextPixelSize);

// How many pixels wide the text is drawn.
int TextWidth(std::string_view utf8, int pixel_size = kTextPixelSize);

}  // namespace platform
