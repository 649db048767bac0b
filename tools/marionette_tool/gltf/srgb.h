#pragma once
// glTF's colours are linear (COLOR_0, baseColorFactor) where the program's
// colour bytes and pictures are sRGB-encoded: the sRGB transfer function both
// ways, on values 0 to 1, for the export and the import.
#include <cmath>

namespace marionette::tool::gltf {

inline double LinearFromSrgb(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

inline double SrgbFromLinear(double linear) {
  return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

}  // namespace marionette::tool::gltf
