/*
 * Rasterises soft-edged shapes onto a grid of floating-point colours. Each shape gives Paint a
 * bounding box and a coverage function; Paint samples that at pixel centres and Blend mixes the
 * colour in, so later shapes cover earlier ones. Channels may leave 0 to 255 while painting and
 * are clamped only when Rgb converts them to bytes.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace marionette::assets {
namespace {

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// A repeatable hash of a lattice point, in [-1, 1].
double LatticeNoise(int x, int y, unsigned seed) {
  // Unsigned arithmetic wraps by definition, so the result is repeatable for negative coordinates
  // too.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFF) / 32767.5 - 1;
}

// Interpolates the four lattice values around the point. The weights flatten out at lattice
// points, so neighbouring cells join without a crease.
double SmoothNoise(double x, double y, unsigned seed) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const double fx = x - ix, fy = y - iy;
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double top = LatticeNoise(ix, iy, seed) + sx * (LatticeNoise(ix + 1, iy, seed) - LatticeNoise(ix, iy, seed));
  const double bottom =
      LatticeNoise(ix, iy + 1, seed) + sx * (LatticeNoise(ix + 1, iy + 1, seed) - LatticeNoise(ix, iy + 1, seed));
  return top + sy * (bottom - top);
}

}  // namespace

Colour Mix(const Colour& a, const Colour& b, double t) {
  return {a.r + t * (b.r - a.r), a.g + t * (b.g - a.g), a.b + t * (b.b - a.b)};
}

Colour Scaled(const Colour& c, double factor) { return {c.r * factor, c.g * factor, c.b * factor}; }

Canvas::Canvas(int width, int height, const Colour& fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

void Canvas::Blend(int x, int y, const Colour& colour, double coverage) {
  // Pixels off the canvas are dropped here, so callers may pass any coordinates.
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
  Colour& pixel = pixels_[Index(x, y)];
  pixel = Mix(pixel, colour, Clamp01(coverage));
}

template <class Coverage>
void Canvas::Paint(double x0, double y0, double x1, double y1, const Colour& colour, Coverage coverage) {
  // Clipping to the canvas lets shapes hang over its edges; a box wholly outside leaves an empty
  // loop.
  const int left = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  const int right = std::min(width_ - 1, static_cast<int>(std::ceil(x1)) + 1);
  const int top = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  const int bottom = std::min(height_ - 1, static_cast<int>(std::ceil(y1)) + 1);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) Blend(x, y, colour, coverage(x + 0.5, y + 0.5));
  }
}

void Canvas::FillRect(double x0, double y0, double x1, double y1, const Colour& colour, double softness) {
  Paint(x0, y0, x1, y1, colour, [&](double px, double py) {
    // Distance to the nearest edge, negative outside. Coverage is one half on the edge itself:
    // with softness 2, a pixel centre 0.5 inside gets 0.75 and one 0.5 outside gets 0.25.
    const double inside = std::min({px - x0, x1 - px, py - y0, y1 - py});
    return Clamp01(0.5 + inside / softness);
  });
}

void Canvas::FillEllipse(double cx, double cy, double rx, double ry, const Colour& colour, double softness) {
  Paint(cx - rx, cy - ry, cx + rx, cy + ry, colour, [&](double px, double py) {
    const double dx = (px - cx) / rx, dy = (py - cy) / ry;
    // Scaling by the smaller radius makes the softness exact along the short axis and wider along
    // the long one: radii 5.2 and 3.2 with softness 1 blend over about 1.6 pixels horizontally.
    const double inside = (1 - std::sqrt(dx * dx + dy * dy)) * std::min(rx, ry);
    return Clamp01(0.5 + inside / softness);
  });
}

void Canvas::DrawLine(double x0, double y0, double x1, double y1, double thickness, const Colour& colour) {
  const double half = thickness / 2;
  const double dx = x1 - x0, dy = y1 - y0;
  // Keeps the division below defined when both ends coincide; the line then becomes a round dot.
  const double length2 = std::max(1e-12, dx * dx + dy * dy);
  Paint(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half,
        std::max(y0, y1) + half, colour, [&](double px, double py) {
          // Nearest point of the segment; clamping t to its ends gives the line round caps.
          const double t = std::clamp(((px - x0) * dx + (py - y0) * dy) / length2, 0.0, 1.0);
          const double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
          return Clamp01(0.5 + half - std::sqrt(ex * ex + ey * ey));
        });
}

void Canvas::AddGrain(double depth, unsigned seed) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // The weights sum to 1, which keeps the ripple within -1 to 1: coarse noise on a 4-pixel
      // lattice plus fine noise per pixel.
      const double ripple = 0.6 * SmoothNoise(x / 4.0, y / 4.0, seed) + 0.4 * LatticeNoise(x, y, seed + 1);
      Colour& pixel = pixels_[Index(x, y)];
      pixel = Scaled(pixel, 1 + depth * ripple);
    }
  }
}

std::vector<std::uint8_t> Canvas::Rgb() const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(pixels_.size() * 3);
  for (const Colour& c : pixels_) {
    for (double channel : {c.r, c.g, c.b}) {
      bytes.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0, 255.0))));
    }
  }
  return bytes;
}

}  // namespace marionette::assets
