#pragma once
// Pictures of whole-program runs as the program made them: 640 x 480 RGB565,
// read back from the PNG files the tool writes, and the few measures the
// tests take of them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/pixels.h"

namespace marionette::e2e {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// RGB565 channels: red and blue 0 to 31, green 0 to 63.
inline int Red(std::uint16_t pixel) { return pixel >> 11; }
inline int Green(std::uint16_t pixel) { return pixel >> 5 & 63; }
inline int Blue(std::uint16_t pixel) { return pixel & 31; }

// A rectangle of pixels, left and top included, right and bottom excluded.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool Empty() const { return right <= left || bottom <= top; }
};

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint16_t> pixels;  // RGB565, rows packed

  std::uint16_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  Rect Whole() const { return {0, 0, width, height}; }
};

// One flag per pixel of a screen-sized picture.
struct Mask {
  int width = kScreenWidth, height = kScreenHeight;
  std::vector<bool> set = std::vector<bool>(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);

  bool At(int x, int y) const { return set[static_cast<std::size_t>(y) * width + x]; }
  void Set(int x, int y) { set[static_cast<std::size_t>(y) * width + x] = true; }
  int Count() const;
  // The smallest rectangle around the set pixels; empty when none is set.
  Rect Bounds() const;
  // The mean column of the set pixels.
  double MeanColumn() const;
};

// Reads a PNG written by the tool; raises std::runtime_error when it cannot.
Picture ReadPng(const std::string& path);

// Writes a picture of one colour as a 24-bit BMP (".bmp") or a JPEG (".jpg").
void WriteUniformPicture(const std::string& path, int width, int height, platform::Rgba8 colour);

// The pixels where two screen-sized pictures, or two masks, differ.
Mask Differences(const Picture& a, const Picture& b);
Mask Differences(const Mask& a, const Mask& b);
// How many pixels of `area` differ between the two pictures.
int CountDifferences(const Picture& a, const Picture& b, const Rect& area);

}  // namespace marionette::e2e
