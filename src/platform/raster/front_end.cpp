/*
 * Turns vertex records into screen triangles and lines for a PrimitiveSink. Transform fills the
 * vertex and clip arrays side by side, DrawRun assembles primitives from them, and DrawTriangle or
 * DrawSegment rejects, clips and projects. A vertex's outcode steers the path: 0 means its
 * projection is ready, plane bits ask for clipping, and kNotFinite drops the primitives that use
 * it. Draw sets sink_, state_, map_ and the pixel functions, on which the later steps rely.
 */
#include "platform/raster/front_end.h"

#include <emmintrin.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <limits>

namespace platform::raster {
namespace {

// The 32-byte record both vertex formats share.
struct Record {
  float x, y, z, w;  // w: the reciprocal of w when pre-transformed, else unused
  std::uint32_t colour, specular;
  float u, v;
};
static_assert(sizeof(Record) == 32);

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;

// The row vector (x, y, z, 1) times the matrix's rows: per column the sum
// x m0 + y m1 + z m2 + m3, added in this order.
__m128 TransformPosition(const Record& r, const __m128 (&rows)[4]) {
  __m128 sum = _mm_mul_ps(_mm_set1_ps(r.x), rows[0]);
  sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(r.y), rows[1]));
  sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(r.z), rows[2]));
  return _mm_add_ps(sum, rows[3]);
}

// No coordinate is infinite or not a number: each magnitude is at most the
// largest float (a comparison that fails for both).
bool Finite(__m128 position, float u, float v) {
  const __m128 magnitude_mask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  const __m128 largest = _mm_set1_ps(FLT_MAX);
  const __m128 finite = _mm_and_ps(_mm_cmple_ps(_mm_and_ps(position, magnitude_mask), largest),
                                   _mm_cmple_ps(_mm_and_ps(_mm_setr_ps(u, v, u, v), magnitude_mask), largest));
  return _mm_movemask_ps(finite) == 0xF;
}

// The same of a screen vertex: inside the volume its position, depth and rhw
// are, but texture coordinates times rhw may overflow.
bool Finite(const ScreenVertex& s) {
  return Finite(_mm_setr_ps(s.x, s.y, s.attributes.z, s.attributes.rhw), s.attributes.u_rhw,
                s.attributes.v_rhw);
}

// Texels per pixel above one: the triangle is minified.
bool Minified(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
              const TextureView& texture) {
  const auto u = [](const ScreenVertex& s) { return double{s.attributes.u_rhw} / s.attributes.rhw; };
  const auto v = [](const ScreenVertex& s) { return double{s.attributes.v_rhw} / s.attributes.rhw; };
  // Both figures are twice an area, so the factor cancels. Corners (0, 0), (1, 0) and (0, 1) of a
  // 64 by 64 texture give 4096 texels; legs of 32 pixels give 1024, so the triangle is minified,
  // while legs of 64 give a tie, which counts as magnified.
  const double texels = std::abs((u(b) - u(a)) * (v(c) - v(a)) - (u(c) - u(a)) * (v(b) - v(a))) *
                        texture.width * texture.height;
  const double pixels = std::abs((double{b.x} - a.x) * (double{c.y} - a.y) -
                                 (double{c.x} - a.x) * (double{b.y} - a.y));
  return texels > pixels;
}

}  // namespace

FrontEnd::FrontEnd() : vertices_(kVertexCapacity), clip_(kVertexCapacity) {}

void FrontEnd::Draw(PrimitiveSink& sink, const Target& target, const DrawState& state, Primitive primitive,
                    const void* vertices, int vertex_count, const std::uint16_t* indices,
                    int index_count) {
  sink_ = &sink;
  state_ = &state;
  const Viewport& vp = state.viewport;
  // Only the scissor is cut to the target. The map below uses the whole viewport, so one that
  // hangs over the edge loses pixels but is not squeezed.
  const Scissor scissor{std::max(vp.x, 0), std::max(vp.y, 0), std::min(vp.x + vp.width, target.width),
                        std::min(vp.y + vp.height, target.height)};
  SpanContext context;
  context.target = target;
  // Copied by value, since a sink may keep the context after Draw returns.
  if (state.pixels.texture != nullptr) context.texture = *state.pixels.texture;
  sink.BeginDraw(context, scissor);
  ChooseFunctions(state);
  const float half_width = 0.5f * static_cast<float>(vp.width);
  const float half_height = 0.5f * static_cast<float>(vp.height);
  // Pre-transformed depth is already the final depth; others go to [min_z, max_z].
  const float z_offset = state.pretransformed ? 0.0f : vp.min_z;
  const float z_scale = state.pretransformed ? 1.0f : vp.max_z - vp.min_z;
  // A 640 by 480 viewport at (0, 0) takes x / w = -0.5 to 320 - 160 = 160 and y / w = 0.5 to 240 -
  // 120 = 120; the minus turns y from upwards to downwards.
  const float map[6] = {static_cast<float>(vp.x) + half_width, half_width,
                        static_cast<float>(vp.y) + half_height, -half_height, z_offset, z_scale};
  std::copy(map, map + 6, map_);

  const auto* records = static_cast<const unsigned char*>(vertices);
  if (indices != nullptr) {
    Transform(state, records, std::min(vertex_count, kVertexCapacity));
    DrawRun(primitive, index_count, indices);
    sink.EndDraw();
    return;
  }
  // Pieces of whole primitives; a strip's next piece repeats its last two
  // vertices, and an even step keeps the strip's alternating winding in step.
  const int piece = primitive == Primitive::TriangleStrip ? kVertexCapacity
                    : primitive == Primitive::TriangleList
                        ? kVertexCapacity - kVertexCapacity % 3
                        : kVertexCapacity;
  // The strip's step is even, and a line list's pairs stay whole, only while kVertexCapacity is
  // even.
  const int advance = primitive == Primitive::TriangleStrip ? piece - 2 : piece;
  for (int start = 0; start < vertex_count; start += advance) {
    const int count = std::min(piece, vertex_count - start);
    Transform(state, records + static_cast<std::ptrdiff_t>(start) * sizeof(Record), count);
    DrawRun(primitive, count, nullptr);
    // Without this, a strip of exactly kVertexCapacity vertices would go round again for its last
    // two, which make no triangle.
    if (start + count >= vertex_count) break;
  }
  sink.EndDraw();
}

void FrontEnd::Transform(const DrawState& state, const unsigned char* records, int count) {
  const float(&m)[4][4] = state.transform.m;
  const __m128 rows[4] = {_mm_loadu_ps(m[0]), _mm_loadu_ps(m[1]), _mm_loadu_ps(m[2]), _mm_loadu_ps(m[3])};
  for (int i = 0; i < count; ++i) {
    Record r;
    // Copied out, so the caller's bytes need not be aligned for a Record.
    std::memcpy(&r, records + static_cast<std::ptrdiff_t>(i) * sizeof(Record), sizeof r);
    __m128 position;
    if (state.pretransformed) {
      // Back to clip space, so one clipper serves both formats. An rhw of 0
      // is a vertex at infinity, which is not drawn.
      const float w = r.w != 0 ? 1.0f / r.w : std::numeric_limits<float>::infinity();
      // Undoes Project: with map_[0] and map_[1] both 320, x = 160 and an rhw of 0.5 give w = 2
      // and a clip x of -160 / 320 * 2 = -1, which Project takes back to 320 + 320 * -0.5 = 160.
      position = _mm_setr_ps((r.x - map_[0]) / map_[1] * w, (r.y - map_[2]) / map_[3] * w, r.z * w, w);
    } else {
      position = TransformPosition(r, rows);
    }
    ClipVertex& c = clip_[static_cast<std::size_t>(i)];
    float xyzw[4];
    _mm_storeu_ps(xyzw, position);
    // Kept for inside vertices as well, as they may share a triangle with one that needs clipping.
    c = {xyzw[0], xyzw[1], xyzw[2], xyzw[3], r.u, r.v};
    Vertex& out = vertices_[static_cast<std::size_t>(i)];
    out.colour = r.colour;
    out.outcode = Outcode(position) | (Finite(position, r.u, r.v) ? 0 : kNotFinite);
    // Other vertices keep a stale projection, which is not read: DrawTriangle and DrawSegment use
    // it only when all their outcodes are 0.
    if (out.outcode == 0) {
      out.projected = WithSnapped(Project(c));
      // With w at its floor of 1e-5, rhw is about 100000, so a texture coordinate of 1e35
      // overflows here though it was finite before.
      if (!Finite(out.projected.screen)) out.outcode = kNotFinite;
    }
  }
}

void FrontEnd::DrawRun(Primitive primitive, int count, const std::uint16_t* indices) {
  const auto at = [&](int i) -> int { return indices ? indices[i] : i; };
  const auto colour = [&](int i) { return vertices_[static_cast<std::size_t>(at(i))].colour; };
  switch (primitive) {
    case Primitive::TriangleList:
      // The first vertex colours the whole triangle; one or two vertices left over draw nothing.
      for (int i = 0; i + 2 < count; i += 3) DrawTriangle(at(i), at(i + 1), at(i + 2), colour(i));
      break;
    case Primitive::TriangleStrip:
      // Every other triangle is listed in reverse so that all keep the winding.
      for (int i = 0; i + 2 < count; ++i) {
        // Vertices 0 to 3 give (0, 1, 2) and (2, 1, 3). The colour is vertex i's in both cases,
        // although the reversed triangle starts at i + 1.
        if (i % 2 == 0) DrawTriangle(at(i), at(i + 1), at(i + 2), colour(i));
        else DrawTriangle(at(i + 1), at(i), at(i + 2), colour(i));
      }
      break;
    case Primitive::LineList:
      for (int i = 0; i + 1 < count; i += 2) DrawSegment(at(i), at(i + 1));
      break;
  }
}

void FrontEnd::DrawTriangle(int ia, int ib, int ic, std::uint32_t colour) {
  const auto vertex = [this](int i) -> const Vertex& { return vertices_[static_cast<std::size_t>(i)]; };
  const Vertex &a = vertex(ia), &b = vertex(ib), &c = vertex(ic);
  // The union names the planes to clip against; the intersection tested below finds a plane that
  // all three corners lie beyond.
  const unsigned planes = a.outcode | b.outcode | c.outcode;
  if ((planes & kNotFinite) != 0) return;
  if ((a.outcode & b.outcode & c.outcode) != 0) return;  // wholly outside one plane
  if (planes == 0) {
    const SnappedVertex* const triangle[3] = {&a.projected, &b.projected, &c.projected};
    constexpr bool kTriangleEdges[3] = {true, true, true};
    DrawScreenPolygon(triangle, kTriangleEdges, 3, colour);
    return;
  }
  ClipPolygon clipped;
  const auto clip = [this](int i) -> const ClipVertex& { return clip_[static_cast<std::size_t>(i)]; };
  clipped.vertices[0] = clip(ia);
  clipped.vertices[1] = clip(ib);
  clipped.vertices[2] = clip(ic);
  clipped.original.fill(true);
  clipped.count = 3;
  ClipPolygonToPlanes(clipped, planes);
  ScreenPolygon polygon;
  const SnappedVertex* corners[ClipPolygon::kCapacity];
  for (int i = 0; i < clipped.count; ++i) {
    polygon.vertices[i] = WithSnapped(Project(clipped.vertices[i]));
    if (!Finite(polygon.vertices[i].screen)) return;
    polygon.original[i] = clipped.original[i];
    corners[i] = &polygon.vertices[i];
  }
  polygon.count = clipped.count;
  // A polygon clipped to nothing has a winding of 0 and is dropped by the callee.
  DrawScreenPolygon(corners, polygon.original, polygon.count, colour);
}

void FrontEnd::DrawScreenPolygon(const SnappedVertex* const* v, const bool* original, int count,
                                 std::uint32_t colour) {
  // The fan's signed areas add up to the polygon's, so culling is decided once for the whole of
  // it, and a part that snaps to no area does not matter.
  std::int64_t winding = 0;
  for (int i = 1; i + 1 < count; ++i) winding += SnappedWinding(v[0]->snapped, v[i]->snapped, v[i + 1]->snapped);
  if (winding == 0 || !Keeps(winding)) return;
  if (state_->fill == Fill::Solid) {
    // Which filter applies matters only when the two differ.
    const bool filters_differ =
        state_->pixels.texture != nullptr && state_->minify_linear != state_->magnify_linear;
    for (int i = 1; i + 1 < count; ++i) {
      const bool minified = filters_differ && Minified(v[0]->screen, v[i]->screen, v[i + 1]->screen,
                                                       *state_->pixels.texture);
      sink_->Triangle(FunctionsFor(colour, minified), colour, *v[0], *v[i], *v[i + 1]);
    }
    return;
  }
  // Edges made by a clip plane are skipped, so the outline shows only the triangle's own sides;
  // the last corner joins back to the first.
  for (int i = 0; i < count; ++i) {
    if (original[i]) DrawScreenLine(v[i]->screen, v[i + 1 < count ? i + 1 : 0]->screen, colour);
  }
}

void FrontEnd::DrawSegment(int ia, int ib) {
  const Vertex& a = vertices_[static_cast<std::size_t>(ia)];
  const Vertex& b = vertices_[static_cast<std::size_t>(ib)];
  const unsigned planes = a.outcode | b.outcode;
  if ((planes & kNotFinite) != 0 || (a.outcode & b.outcode) != 0) return;
  if (planes == 0) {
    DrawScreenLine(a.projected.screen, b.projected.screen, a.colour);
    return;
  }
  // Copies, because clipping works in place and other segments may use the same vertices.
  ClipVertex ca = clip_[static_cast<std::size_t>(ia)], cb = clip_[static_cast<std::size_t>(ib)];
  if (!ClipSegmentToPlanes(ca, cb, planes)) return;
  const ScreenVertex sa = Project(ca), sb = Project(cb);
  if (Finite(sa) && Finite(sb)) DrawScreenLine(sa, sb, a.colour);
}

void FrontEnd::DrawScreenLine(const ScreenVertex& a, const ScreenVertex& b, std::uint32_t colour) {
  // A line has no area to compare texels with, so it takes the magnifying filter.
  sink_->Line(FunctionsFor(colour, false).points, {a, b, colour});
}

void FrontEnd::ChooseFunctions(const DrawState& state) {
  // Chosen once per draw, so that a primitive costs only a table look-up. Without a texture the
  // modulated entries are the same as the plain ones.
  for (const bool modulated : {false, true}) {
    for (const bool minified : {false, true}) {
      PixelState pixels = state.pixels;
      pixels.bilinear = minified ? state.minify_linear : state.magnify_linear;
      functions_[modulated][minified] = SelectPixelFunctions(pixels, pixels.texture != nullptr && modulated);
    }
  }
}

PixelFunctions FrontEnd::FunctionsFor(std::uint32_t colour, bool minified) const {
  // Modulating by opaque white changes nothing, so that colour takes the plain functions.
  return functions_[colour != kOpaqueWhite][minified];
}

bool FrontEnd::Keeps(std::int64_t winding) const {
  switch (state_->cull) {
    case Cull::None: return true;
    case Cull::Clockwise: return winding < 0;
    case Cull::CounterClockwise: break;
  }
  return winding > 0;
}

ScreenVertex FrontEnd::Project(const ClipVertex& v) const {
  // Outcode or the clipper has already made sure that w is at least kMinimumW, so this does not
  // divide by 0.
  const float rhw = 1.0f / v.w;
  ScreenVertex s;
  s.x = map_[0] + map_[1] * (v.x * rhw);
  s.y = map_[2] + map_[3] * (v.y * rhw);
  // Across the screen u * rhw and v * rhw vary linearly, while u and v do not; dividing by the
  // interpolated rhw gives them back, as Minified does at the corners.
  s.attributes = {map_[4] + map_[5] * (v.z * rhw), rhw, v.u * rhw, v.v * rhw};
  return s;
}

}  // namespace platform::raster
