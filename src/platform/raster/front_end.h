#pragma once
// The front end: transforms a draw call's vertices, assembles its primitives,
// clips, culls, maps to the viewport and hands each triangle or line to the
// set-up. Vertices are 32-byte records: either a position (x, y, z, unused
// word) to be transformed, or a pre-transformed screen position (sx, sy, sz,
// rhw); then diffuse and specular colours and the texture coordinates.
// Each vertex is transformed and outcoded in SSE2 (a register holds x, y, z,
// w; lane by lane the scalar operations), and projected and snapped once.
#include <cstdint>
#include <vector>

#include "platform/raster/clipper.h"
#include "platform/raster/primitive_sink.h"
#include "platform/raster/raster.h"
#include "platform/raster/triangle_setup.h"

namespace platform::raster {

// Row-vector convention: a point (x, y, z, 1) times the matrix.
struct Matrix {
  float m[4][4] = {};
};

struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
  float min_z = 0, max_z = 1;
};

enum class Cull { None, Clockwise, CounterClockwise };  // which screen winding is dropped
enum class Fill { Solid, Wireframe };
enum class Primitive { TriangleList, TriangleStrip, LineList };

struct DrawState {
  Matrix transform;            // world x view x projection; unused when pre-transformed
  bool pretransformed = false;
  Viewport viewport;           // inside the target
  Cull cull = Cull::CounterClockwise;
  Fill fill = Fill::Solid;
  PixelState pixels;           // its `bilinear` is decided per triangle from the two below
  bool minify_linear = false;
  bool magnify_linear = false;
};

class FrontEnd {
 public:
  // Vertices transformed once per draw call; a longer non-indexed call is
  // drawn in pieces. All memory is taken here, none per draw call.
  static constexpr int kVertexCapacity = 32768;

  FrontEnd();

  // Hands `sink` the primitives of `vertex_count` 32-byte records from
  // `vertices`, through `indices` when given, set up on the screen. Counts
  // fit the primitive and every index names one of the records (the caller
  // checks both).
  void Draw(PrimitiveSink& sink, const Target& target, const DrawState& state, Primitive primitive,
            const void* vertices, int vertex_count, const std::uint16_t* indices, int index_count);

 private:
  // What an unclipped primitive reads of a vertex; its clip-space position
  // is apart, in clip_, as only clipping needs it.
  struct Vertex {
    unsigned outcode = 0;  // with kNotFinite when a coordinate is infinite or not a number
    std::uint32_t colour = 0;
    SnappedVertex projected;  // valid when outcode is 0
  };
  static constexpr unsigned kNotFinite = 1u << 31;

  // A clipped triangle on the screen; `original` as in ClipPolygon.
  struct ScreenPolygon {
    SnappedVertex vertices[ClipPolygon::kCapacity];
    bool original[ClipPolygon::kCapacity] = {true, true, true};
    int count = 0;
  };

  void Transform(const DrawState& state, const unsigned char* records, int count);
  void DrawRun(Primitive primitive, int count, const std::uint16_t* indices);
  // Vertices by number. Flat shading: `colour` is the diffuse colour of the
  // triangle's first vertex in the draw call.
  void DrawTriangle(int a, int b, int c, std::uint32_t colour);
  // A convex polygon, fanned out from its first vertex; `original[i]` as in ScreenPolygon.
  void DrawScreenPolygon(const SnappedVertex* const* vertices, const bool* original, int count,
                         std::uint32_t colour);
  void DrawSegment(int a, int b);
  void DrawScreenLine(const ScreenVertex& a, const ScreenVertex& b, std::uint32_t colour);
  // The pixel functions of the draw's state, chosen once per draw for every
  // diffuse colour (opaque white or not) and filter (minified or not).
  void ChooseFunctions(const DrawState& state);
  PixelFunctions FunctionsFor(std::uint32_t colour, bool minified) const;
  bool Keeps(std::int64_t winding) const;
  ScreenVertex Project(const ClipVertex& v) const;

  std::vector<Vertex> vertices_;
  std::vector<ClipVertex> clip_;  // the same vertices in clip space
  // Per-draw state, set by Draw.
  PrimitiveSink* sink_ = nullptr;
  const DrawState* state_ = nullptr;
  float map_[6] = {};  // screen = offset + scale * clip / w, for x, y, z
  PixelFunctions functions_[2][2] = {};  // [modulated][minified]
};

}  // namespace platform::raster
