#pragma once
// Pictures that repeat, mirror or stop at their edges, as glTF's samplers
// say, drawn from a body picture that holds each picture once: a triangle is
// cut along the whole texture-coordinate lines it crosses, so that each
// piece lies in one copy of the picture, and its coordinates are taken into
// that copy (0 to 1). Within a piece the copy's coordinates are an affine
// function of glTF's, so the device's interpolation draws it exactly.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace marionette::tool::import {

// A sampler's wrap mode on one axis.
enum class Wrap { kRepeat, kMirroredRepeat, kClampToEdge };

// glTF's wrap mode constant as a Wrap; repeat for an unknown one, as glTF's default.
Wrap WrapOf(int gltf_mode);

struct Repeats {
  Wrap u = Wrap::kRepeat, v = Wrap::kRepeat;
};

// The copy a coordinate lies in on each axis (whole numbers; 0 where the
// picture does not repeat).
struct Copy {
  double u = 0, v = 0;
  auto operator<=>(const Copy&) const = default;
};

struct CutCorner {
  glm::dvec3 position{0};
  glm::dvec2 uv{0};  // in the piece's copy
};

// The copy a triangle lies in, when it lies in one.
std::optional<Copy> OneCopy(const std::array<glm::dvec2, 3>& uvs, const Repeats& repeats);

// `uv` taken into `copy`.
glm::dvec2 InCopy(const glm::dvec2& uv, const Copy& copy, const Repeats& repeats);

// The lines the triangle crosses on its most crossed axis: the cutting does
// work in proportion to this and to the pieces it makes.
double LinesCrossed(const std::array<glm::dvec2, 3>& uvs, const Repeats& repeats);

// Cuts the triangle (corners in its order) into pieces that each lie in one
// copy, and hands each piece to `piece`: a convex polygon in the triangle's
// winding, coordinates in its copy. Where the triangle only touches a line,
// the piece of fewer than three corners beyond it is dropped.
void CutIntoCopies(const std::array<CutCorner, 3>& triangle, const Repeats& repeats,
                   const std::function<void(const std::vector<CutCorner>&)>& piece);

}  // namespace marionette::tool::import
