#pragma once
// Small helpers for one-line JSON output.
#include <cstdio>
#include <string>

#include "platform/dx7/records.h"

namespace marionette::tool {

// A 32-bit float printed so that it reads back to the same float.
inline std::string JsonFloat(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", double{value});
  return text;
}

// A JSON array of `count` floats.
inline std::string JsonFloats(const float* values, int count) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ", ";
    text += JsonFloat(values[i]);
  }
  text += "]";
  return text;
}

inline std::string JsonVector(const D3DVECTOR& v) { return JsonFloats(&v.x, 3); }
inline std::string JsonMatrix(const D3DMATRIX& m) { return JsonFloats(&m._11, 16); }

}  // namespace marionette::tool
