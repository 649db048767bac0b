#pragma once
// A small RGB picture to paint the textures on: soft-edged shapes blended
// over what is there, so edges are smooth without any randomness.
#include <cstdint>
#include <vector>

namespace marionette::assets {

struct Colour {
  double r = 0, g = 0, b = 0;  // 0 to 255
};

Colour Mix(const Colour& a, const Colour& b, double t);
Colour Scaled(const Colour& c, double factor);

class Canvas {
 public:
  Canvas(int width, int height, const Colour& fill);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Blends `colour` into the pixel with weight `coverage` (0 to 1).
  void Blend(int x, int y, const Colour& colour, double coverage);

  // Shapes in pixel coordinates, pixel centres at half-integers; `softness`
  // is the width of the blended edge in pixels.
  void FillRect(double x0, double y0, double x1, double y1, const Colour& colour, double softness = 1);
  void FillEllipse(double cx, double cy, double rx, double ry, const Colour& colour,
                   double softness = 1);
  void DrawLine(double x0, double y0, double x1, double y1, double thickness, const Colour& colour);
  // Multiplies every pixel by a smooth, repeatable ripple between 1 - depth
  // and 1 + depth, for cloth, leather and stone grain.
  void AddGrain(double depth, unsigned seed);

  // Rows top to bottom, three bytes per pixel in the order red, green, blue.
  std::vector<std::uint8_t> Rgb() const;

 private:
  int Index(int x, int y) const { return y * width_ + x; }
  template <class Coverage>
  void Paint(double x0, double y0, double x1, double y1, const Colour& colour, Coverage coverage);

  int width_, height_;
  std::vector<Colour> pixels_;
};

}  // namespace marionette::assets
