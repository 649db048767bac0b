#pragma once
// glTF's colours are linear (vertex colours, colour factors) where the
// program's are sRGB bytes: the sRGB transfer function, both ways, on 0 to 1.
#include <cmath>

namespace marionette::tool::gltf {

inline double SrgbToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

inline double LinearToSrgb(double c) { return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

}  // namespace marionette::tool::gltf
