#pragma once
// glTF's vectors and turns in the program's model space, by the export's
// axis convention (gltf_axes.h), in the row-vector form of euler_angles.h.
#include <glm/glm.hpp>

#include "gltf_axes.h"

namespace marionette::tool::import {

inline glm::dvec3 ModelVector(const glm::dvec3& v, double metres) {
  return {v.x / (gltf::kAxisSigns[0] * metres), v.y / (gltf::kAxisSigns[1] * metres), v.z / (gltf::kAxisSigns[2] * metres)};
}

// A glTF turn (column vectors) as the program's turn of row vectors.
inline glm::dmat3 ModelTurn(const glm::dmat3& rotation) {
  const glm::dmat3 signs(glm::dvec3(gltf::kAxisSigns[0], 0, 0), glm::dvec3(0, gltf::kAxisSigns[1], 0),
                         glm::dvec3(0, 0, gltf::kAxisSigns[2]));
  return glm::transpose(signs * rotation * signs);
}

}  // namespace marionette::tool::import
