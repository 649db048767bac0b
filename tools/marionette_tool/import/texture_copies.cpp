#include "texture_copies.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>

namespace marionette::tool::import {
namespace {

// Lines this close to a triangle's extreme coordinate are not cut: rounding
// in a file's 0 and 1 is not another copy.
constexpr double kNearLine = 1e-5;

using Polygon = std::vector<CutCorner>;

Wrap AxisWrap(const Repeats& repeats, int axis) { return axis == 0 ? repeats.u : repeats.v; }

// The lines strictly within `low` and `high` where the picture's copies meet
// (a clamped picture: where it stops and its edge goes on).
std::vector<double> Lines(Wrap wrap, double low, double high) {
  std::vector<double> lines;
  if (wrap == Wrap::kClampToEdge) {
    for (const double line : {0.0, 1.0}) {
      if (line > low + kNearLine && line < high - kNearLine) lines.push_back(line);
    }
    return lines;
  }
  for (double line = std::floor(low + kNearLine) + 1; line < high - kNearLine; ++line) lines.push_back(line);
  return lines;
}

// Whether a line lies strictly within `low` and `high`, without counting them.
bool CrossesLine(Wrap wrap, double low, double high) {
  if (wrap == Wrap::kClampToEdge) return !Lines(wrap, low, high).empty();
  return std::floor(low + kNearLine) + 1 < high - kNearLine;
}

template <typename Corners>
std::pair<double, double> Range(const Corners& corners, int axis) {
  double low = corners[0].uv[axis], high = low;
  for (const CutCorner& corner : corners) low = std::min(low, corner.uv[axis]), high = std::max(high, corner.uv[axis]);
  return {low, high};
}

// The copy of a range that crosses no line: the one holding its middle.
double CopyOf(Wrap wrap, double low, double high) {
  return wrap == Wrap::kClampToEdge ? 0 : std::floor((low + high) / 2);
}

double InCopyOnAxis(Wrap wrap, double copy, double coordinate) {
  switch (wrap) {
    case Wrap::kClampToEdge: return std::clamp(coordinate, 0.0, 1.0);
    case Wrap::kMirroredRepeat:
      if (std::fmod(copy, 2) != 0) return copy + 1 - coordinate;
      return coordinate - copy;
    case Wrap::kRepeat: break;
  }
  return coordinate - copy;
}

// The polygon's parts on either side of the line `axis` = `line`.
std::pair<Polygon, Polygon> Split(const Polygon& polygon, int axis, double line) {
  Polygon below, above;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const CutCorner& a = polygon[i];
    const CutCorner& b = polygon[(i + 1) % polygon.size()];
    const double da = a.uv[axis] - line, db = b.uv[axis] - line;
    if (da <= 0) below.push_back(a);
    if (da >= 0) above.push_back(a);
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
      const double t = da / (da - db);
      CutCorner crossing{glm::mix(a.position, b.position, t), glm::mix(a.uv, b.uv, t)};
      crossing.uv[axis] = line;
      below.push_back(crossing);
      above.push_back(crossing);
    }
  }
  return {below, above};
}

// The polygon cut along every line it crosses on `axis`, in order.
std::vector<Polygon> Strips(Polygon polygon, int axis, Wrap wrap) {
  const auto [low, high] = Range(polygon, axis);
  std::vector<Polygon> strips;
  for (const double line : Lines(wrap, low, high)) {
    auto [below, above] = Split(polygon, axis, line);
    if (below.size() >= 3) strips.push_back(std::move(below));
    polygon = std::move(above);
  }
  if (polygon.size() >= 3) strips.push_back(std::move(polygon));
  return strips;
}

}  // namespace

Wrap WrapOf(int gltf_mode) {
  switch (gltf_mode) {
    case TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT: return Wrap::kMirroredRepeat;
    case TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE: return Wrap::kClampToEdge;
    default: return Wrap::kRepeat;
  }
}

std::optional<Copy> OneCopy(const std::array<glm::dvec2, 3>& uvs, const Repeats& repeats) {
  std::array<CutCorner, 3> corners;
  for (int corner = 0; corner < 3; ++corner) corners[corner].uv = uvs[corner];
  const auto [u_low, u_high] = Range(corners, 0);
  const auto [v_low, v_high] = Range(corners, 1);
  if (CrossesLine(repeats.u, u_low, u_high) || CrossesLine(repeats.v, v_low, v_high)) return std::nullopt;
  return Copy{CopyOf(repeats.u, u_low, u_high), CopyOf(repeats.v, v_low, v_high)};
}

glm::dvec2 InCopy(const glm::dvec2& uv, const Copy& copy, const Repeats& repeats) {
  return {InCopyOnAxis(repeats.u, copy.u, uv.x), InCopyOnAxis(repeats.v, copy.v, uv.y)};
}

double LinesCrossed(const std::array<glm::dvec2, 3>& uvs, const Repeats& repeats) {
  double most = 0;
  for (int axis = 0; axis < 2; ++axis) {
    const double low = std::min({uvs[0][axis], uvs[1][axis], uvs[2][axis]});
    const double high = std::max({uvs[0][axis], uvs[1][axis], uvs[2][axis]});
    most = std::max(most, AxisWrap(repeats, axis) == Wrap::kClampToEdge ? 2.0 : std::ceil(high) - std::floor(low));
  }
  return most;
}

void CutIntoCopies(const std::array<CutCorner, 3>& triangle, const Repeats& repeats,
                   const std::function<void(const std::vector<CutCorner>&)>& piece) {
  // Moved by whole copies, two at a time so that mirrored ones stay mirrored,
  // to start within the first two: the picture repeats the same, and every
  // line is a number a double counts exactly.
  Polygon moved(triangle.begin(), triangle.end());
  for (int axis = 0; axis < 2; ++axis) {
    if (AxisWrap(repeats, axis) == Wrap::kClampToEdge) continue;
    const double shift = 2 * std::floor(Range(moved, axis).first / 2);
    for (CutCorner& corner : moved) corner.uv[axis] -= shift;
  }
  for (const Polygon& strip : Strips(moved, 0, repeats.u)) {
    for (Polygon cell : Strips(strip, 1, repeats.v)) {
      const auto [u_low, u_high] = Range(cell, 0);
      const auto [v_low, v_high] = Range(cell, 1);
      const Copy copy{CopyOf(repeats.u, u_low, u_high), CopyOf(repeats.v, v_low, v_high)};
      for (CutCorner& corner : cell) corner.uv = InCopy(corner.uv, copy, repeats);
      piece(cell);
    }
  }
}

}  // namespace marionette::tool::import
