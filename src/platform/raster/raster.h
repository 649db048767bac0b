#pragma once
// Where the rasterizer's front end (transform, clip, cull, set-up) meets its
// back end (spans, texels, depth, blend). The front end walks a primitive's
// rows and hands each row's covered pixels to a span function that the back
// end picked for the pixel state.
#include <cstdint>

namespace platform::raster {

// A 16-bit RGB565 colour buffer and, optionally, a 16-bit depth buffer of the
// same size; pitches count pixels from one row to the next.
struct Target {
  std::uint16_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
  std::uint16_t* depth = nullptr;  // null: no depth buffer
  int depth_pitch = 0;
};

enum class TexelFormat { Rgb565, Argb4444 };

// A texture in the back end's sampling layout (see texture_quads.h): entry
// (i + 1, j + 1) of the quad table holds texels (i, j), (i + 1, j), (i, j + 1)
// and (i + 1, j + 1), wrapped, so one load fetches a bilinear footprint.
struct TextureView {
  const std::uint64_t* quads = nullptr;  // (width + 1) x (height + 1) entries
  int width = 0;
  int height = 0;
  TexelFormat format = TexelFormat::Rgb565;
  bool power_of_two = false;  // both sizes: wrapping is then a mask
  // Per row of the quad table, 1 where all its entries are zero (black and
  // transparent footprints); may be null.
  const std::uint8_t* black_rows = nullptr;
};

enum class DepthMode { Off, Test, TestWrite };  // the test is less-or-equal

// The fixed-function state that decides which span function runs.
struct PixelState {
  const TextureView* texture = nullptr;  // null: untextured (diffuse alone)
  bool bilinear = false;                 // else nearest texel
  DepthMode depth = DepthMode::Off;
  bool blend = false;                 // add the source onto the target, saturating
  bool blend_source_alpha = false;    // source weighted by its alpha (else by one)
};

// Attributes that are affine in screen space: depth (0 near, 1 far), 1/w and
// the texture coordinates divided by w (in this order: the back end loads
// all four at once).
struct Attributes {
  float z = 0, rhw = 0, u_rhw = 0, v_rhw = 0;
};

// What one primitive's spans share: where to draw, with what, and how the
// attributes change from one pixel to the next along a row.
struct SpanContext {
  Target target;
  TextureView texture;
  Attributes step_x;
  std::uint32_t diffuse = 0;  // flat colour, ARGB
};

// Fills pixels x_begin to x_end - 1 of row y (already inside the target);
// `start` holds the attributes at pixel x_begin.
using SpanFunction = void (*)(const SpanContext& context, int y, int x_begin, int x_end,
                              const Attributes& start);

// Four pixels of a line (inside the target), one per lane, with their
// attributes, and the line's flat colour. A lane may repeat another lane of
// its group, pixel and values alike, so that every group is full. No
// initializers: a line sets every lane before use.
struct PointGroup {
  alignas(16) std::int32_t x[4];
  alignas(16) std::int32_t y[4];
  alignas(16) float z[4];
  alignas(16) float rhw[4];
  alignas(16) float u_rhw[4];
  alignas(16) float v_rhw[4];
  std::uint32_t diffuse;  // ARGB

  // Lane `to` becomes a repeat of lane `from`, pixel and values alike.
  void RepeatLane(int from, int to) {
    x[to] = x[from];
    y[to] = y[from];
    z[to] = z[from];
    rhw[to] = rhw[from];
    u_rhw[to] = u_rhw[from];
    v_rhw[to] = v_rhw[from];
  }
};

// Fills the pixels of `count` groups, each group after the one before, so a
// pixel that two groups share (where lines meet or cross) ends as if the
// lines were drawn one by one. `context.diffuse` is not used.
using PointFunction = void (*)(const SpanContext& context, const PointGroup* groups, int count);

// The same pixel pipeline for spans and for single pixels.
struct PixelFunctions {
  SpanFunction span;
  PointFunction points;
};

// SSE2 is the x86-64 baseline; where AVX2 runs, the most common spans (see
// span_fill_avx2.h) are filled eight pixels at a time and the most common
// points (points_avx2.h) two groups at a time, with the same pixels.
enum class InstructionSet { Sse2, Avx2 };

// The widest set this processor runs.
InstructionSet BestInstructionSet();

// The pixel functions for a pixel state; `modulate` says whether texels are
// multiplied by a diffuse colour other than opaque white.
PixelFunctions SelectPixelFunctions(const PixelState& state, bool modulate,
                                    InstructionSet set = BestInstructionSet());

}  // namespace platform::raster
