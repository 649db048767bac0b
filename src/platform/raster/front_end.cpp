#include "platform/raster/front_end.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

bool Finite(const ClipVertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w) &&
         std::isfinite(v.u) && std::isfinite(v.v);
}

// Texels per pixel above one: the triangle is minified.
bool Minified(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
              const TextureView& texture) {
  const auto u = [](const ScreenVertex& s) { return double{s.attributes.u_rhw} / s.attributes.rhw; };
  const auto v = [](const ScreenVertex& s) { return double{s.attributes.v_rhw} / s.attributes.rhw; };
  const double texels = std::abs((u(b) - u(a)) * (v(c) - v(a)) - (u(c) - u(a)) * (v(b) - v(a))) *
                        texture.width * texture.height;
  const double pixels = std::abs((double{b.x} - a.x) * (double{c.y} - a.y) -
                                 (double{c.x} - a.x) * (double{b.y} - a.y));
  return texels > pixels;
}

}  // namespace

FrontEnd::FrontEnd() : vertices_(kVertexCapacity), lines_(kLineCapacity) {}

void FrontEnd::Draw(const Target& target, const DrawState& state, Primitive primitive,
                    const void* vertices, int vertex_count, const std::uint16_t* indices,
                    int index_count) {
  state_ = &state;
  const Viewport& vp = state.viewport;
  scissor_ = {std::max(vp.x, 0), std::max(vp.y, 0), std::min(vp.x + vp.width, target.width),
              std::min(vp.y + vp.height, target.height)};
  context_.target = target;
  if (state.pixels.texture != nullptr) context_.texture = *state.pixels.texture;
  ChooseFunctions(state);
  const float half_width = 0.5f * static_cast<float>(vp.width);
  const float half_height = 0.5f * static_cast<float>(vp.height);
  // Pre-transformed depth is already the final depth; others go to [min_z, max_z].
  const float z_offset = state.pretransformed ? 0.0f : vp.min_z;
  const float z_scale = state.pretransformed ? 1.0f : vp.max_z - vp.min_z;
  const float map[6] = {static_cast<float>(vp.x) + half_width, half_width,
                        static_cast<float>(vp.y) + half_height, -half_height, z_offset, z_scale};
  std::copy(map, map + 6, map_);

  const auto* records = static_cast<const unsigned char*>(vertices);
  if (indices != nullptr) {
    Transform(state, records, std::min(vertex_count, kVertexCapacity));
    DrawRun(primitive, index_count, indices);
    DrawPendingLines();
    return;
  }
  // Pieces of whole primitives; a strip's next piece repeats its last two
  // vertices, and an even step keeps the strip's alternating winding in step.
  const int piece = primitive == Primitive::TriangleStrip ? kVertexCapacity
                    : primitive == Primitive::TriangleList
                        ? kVertexCapacity - kVertexCapacity % 3
                        : kVertexCapacity;
  const int advance = primitive == Primitive::TriangleStrip ? piece - 2 : piece;
  for (int start = 0; start < vertex_count; start += advance) {
    const int count = std::min(piece, vertex_count - start);
    Transform(state, records + static_cast<std::ptrdiff_t>(start) * sizeof(Record), count);
    DrawRun(primitive, count, nullptr);
    if (start + count >= vertex_count) break;
  }
  DrawPendingLines();
}

void FrontEnd::Transform(const DrawState& state, const unsigned char* records, int count) {
  const float(&m)[4][4] = state.transform.m;
  for (int i = 0; i < count; ++i) {
    Record r;
    std::memcpy(&r, records + static_cast<std::ptrdiff_t>(i) * sizeof(Record), sizeof r);
    Vertex& out = vertices_[i];
    ClipVertex& c = out.clip;
    if (state.pretransformed) {
      // Back to clip space, so one clipper serves both formats.
      c.w = 1.0f / r.w;
      c.x = (r.x - map_[0]) / map_[1] * c.w;
      c.y = (r.y - map_[2]) / map_[3] * c.w;
      c.z = r.z * c.w;
    } else {
      c.x = r.x * m[0][0] + r.y * m[1][0] + r.z * m[2][0] + m[3][0];
      c.y = r.x * m[0][1] + r.y * m[1][1] + r.z * m[2][1] + m[3][1];
      c.z = r.x * m[0][2] + r.y * m[1][2] + r.z * m[2][2] + m[3][2];
      c.w = r.x * m[0][3] + r.y * m[1][3] + r.z * m[2][3] + m[3][3];
    }
    c.u = r.u;
    c.v = r.v;
    out.colour = r.colour;
    out.finite = Finite(c);
    out.outcode = Outcode(c);
    if (out.outcode == 0) out.screen = Project(c);
  }
}

void FrontEnd::DrawRun(Primitive primitive, int count, const std::uint16_t* indices) {
  const auto at = [&](int i) -> const Vertex& { return vertices_[indices ? indices[i] : i]; };
  switch (primitive) {
    case Primitive::TriangleList:
      for (int i = 0; i + 2 < count; i += 3) DrawTriangle(at(i), at(i + 1), at(i + 2), at(i).colour);
      break;
    case Primitive::TriangleStrip:
      // Every other triangle is listed in reverse so that all keep the winding.
      for (int i = 0; i + 2 < count; ++i) {
        if (i % 2 == 0) DrawTriangle(at(i), at(i + 1), at(i + 2), at(i).colour);
        else DrawTriangle(at(i + 1), at(i), at(i + 2), at(i).colour);
      }
      break;
    case Primitive::LineList:
      for (int i = 0; i + 1 < count; i += 2) DrawSegment(at(i), at(i + 1));
      break;
  }
}

void FrontEnd::DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c,
                            std::uint32_t colour) {
  if (!(a.finite && b.finite && c.finite)) return;
  if ((a.outcode & b.outcode & c.outcode) != 0) return;  // wholly outside one plane
  if ((a.outcode | b.outcode | c.outcode) == 0) {
    const ScreenVertex triangle[3] = {a.screen, b.screen, c.screen};
    constexpr bool kTriangleEdges[3] = {true, true, true};
    DrawScreenPolygon(triangle, kTriangleEdges, 3, colour);
    return;
  }
  ClipPolygon clipped;
  clipped.vertices[0] = a.clip;
  clipped.vertices[1] = b.clip;
  clipped.vertices[2] = c.clip;
  clipped.original.fill(true);
  clipped.count = 3;
  ClipPolygonToPlanes(clipped, a.outcode | b.outcode | c.outcode);
  ScreenPolygon polygon;
  for (int i = 0; i < clipped.count; ++i) {
    polygon.vertices[i] = Project(clipped.vertices[i]);
    polygon.original[i] = clipped.original[i];
  }
  polygon.count = clipped.count;
  DrawScreenPolygon(polygon.vertices, polygon.original, polygon.count, colour);
}

void FrontEnd::DrawScreenPolygon(const ScreenVertex* v, const bool* original, int count,
                                 std::uint32_t colour) {
  std::int64_t winding = 0;
  for (int i = 1; i + 1 < count; ++i) winding += SnappedWinding(v[0], v[i], v[i + 1]);
  if (winding == 0 || !Keeps(winding)) return;
  context_.diffuse = colour;
  if (state_->fill == Fill::Solid) {
    // Which filter applies matters only when the two differ.
    const bool filters_differ =
        state_->pixels.texture != nullptr && state_->minify_linear != state_->magnify_linear;
    for (int i = 1; i + 1 < count; ++i) {
      const bool minified = filters_differ && Minified(v[0], v[i], v[i + 1], *state_->pixels.texture);
      FillTriangle(context_, FunctionsFor(colour, minified), scissor_, v[0], v[i], v[i + 1]);
    }
    return;
  }
  for (int i = 0; i < count; ++i) {
    if (original[i]) DrawScreenLine(v[i], v[i + 1 < count ? i + 1 : 0], colour);
  }
}

void FrontEnd::DrawSegment(const Vertex& a, const Vertex& b) {
  if (!(a.finite && b.finite) || (a.outcode & b.outcode) != 0) return;
  if ((a.outcode | b.outcode) == 0) {
    DrawScreenLine(a.screen, b.screen, a.colour);
    return;
  }
  ClipVertex ca = a.clip, cb = b.clip;
  if (ClipSegmentToPlanes(ca, cb, a.outcode | b.outcode)) {
    DrawScreenLine(Project(ca), Project(cb), a.colour);
  }
}

void FrontEnd::DrawScreenLine(const ScreenVertex& a, const ScreenVertex& b, std::uint32_t colour) {
  const PointFunction points = FunctionsFor(colour, false).points;
  if (points != line_points_ || line_count_ == kLineCapacity) DrawPendingLines();
  line_points_ = points;
  lines_[static_cast<std::size_t>(line_count_++)] = {a, b, colour};
}

void FrontEnd::DrawPendingLines() {
  if (line_count_ == 0) return;
  DrawLines(context_, line_points_, scissor_, std::span(lines_.data(), static_cast<std::size_t>(line_count_)));
  line_count_ = 0;
}

void FrontEnd::ChooseFunctions(const DrawState& state) {
  for (const bool modulated : {false, true}) {
    for (const bool minified : {false, true}) {
      PixelState pixels = state.pixels;
      pixels.bilinear = minified ? state.minify_linear : state.magnify_linear;
      functions_[modulated][minified] = SelectPixelFunctions(pixels, pixels.texture != nullptr && modulated);
    }
  }
}

PixelFunctions FrontEnd::FunctionsFor(std::uint32_t colour, bool minified) const {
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
  const float rhw = 1.0f / v.w;
  ScreenVertex s;
  s.x = map_[0] + map_[1] * (v.x * rhw);
  s.y = map_[2] + map_[3] * (v.y * rhw);
  s.attributes = {map_[4] + map_[5] * (v.z * rhw), rhw, v.u * rhw, v.v * rhw};
  return s;
}

}  // namespace platform::raster
