#include "drawn_corners.h"

#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "gltf_axes.h"
#include "srgb.h"

namespace marionette::tool::gltf {
namespace {

// The linear value of an sRGB byte, unsigned 16-bit normalized: 8-bit linear
// values would merge the darkest bytes.
std::uint16_t Linear16(std::uint8_t srgb) {
  return static_cast<std::uint16_t>(std::lround(LinearFromSrgb(srgb / 255.0) * 65535));
}

class CornerBuilder {
 public:
  CornerBuilder(const MeshHandOver& drawn, double metres)
      : drawn_(drawn), metres_(metres), taken_(static_cast<std::size_t>(drawn.vertex_count)) {
    for (std::int32_t v = 0; v < drawn.vertex_count; ++v) Add(drawn.vertices[v], drawn.vertices[v].color);
  }

  // The triangle of index elements `first` to `first` + 2, in its first vertex's colour.
  void Triangle(std::int32_t first) {
    const D3DCOLOR flat = drawn_.vertices[drawn_.indices[first]].color;
    for (const std::size_t corner : kCornerOrder) {
      corners_.indices.push_back(Corner(drawn_.indices[first + static_cast<std::int32_t>(corner)], flat));
    }
  }

  DrawnCorners Take() { return std::move(corners_); }

 private:
  std::size_t Count() const { return corners_.tex_coords.size() / 2; }

  // The vertex that shows drawn vertex `v` in `colour`: `v` itself for the
  // first colour it is given, a copy for each other one.
  std::uint32_t Corner(std::int16_t v, D3DCOLOR colour) {
    std::optional<D3DCOLOR>& taken = taken_[static_cast<std::size_t>(v)];
    if (!taken) {
      taken = colour;
      SetColour(static_cast<std::size_t>(v), colour);
    }
    if (*taken == colour) return static_cast<std::uint32_t>(v);
    const auto [copy, added] = copies_.try_emplace({v, colour}, static_cast<std::uint32_t>(Count()));
    if (added) Add(drawn_.vertices[v], colour);
    return copy->second;
  }

  // `vertex` as a glTF vertex in `colour`.
  void Add(const D3DLVERTEX& vertex, D3DCOLOR colour) {
    for (const double value : ToGltf(D3DVECTOR{vertex.x, vertex.y, vertex.z}, metres_)) {
      corners_.positions.push_back(static_cast<float>(value));
    }
    corners_.tex_coords.insert(corners_.tex_coords.end(), {vertex.tu, vertex.tv});
    corners_.colours.resize(corners_.colours.size() + 4);
    SetColour(Count() - 1, colour);
  }

  void SetColour(std::size_t vertex, D3DCOLOR colour) {
    std::uint16_t* rgba = &corners_.colours[4 * vertex];
    rgba[0] = Linear16(static_cast<std::uint8_t>(colour >> 16));
    rgba[1] = Linear16(static_cast<std::uint8_t>(colour >> 8));
    rgba[2] = Linear16(static_cast<std::uint8_t>(colour));
    rgba[3] = static_cast<std::uint16_t>((colour >> 24) * 257);  // alpha is linear already
  }

  const MeshHandOver& drawn_;
  const double metres_;
  DrawnCorners corners_;
  std::vector<std::optional<D3DCOLOR>> taken_;  // by drawn vertex: the colour its first triangle gave it
  std::map<std::pair<std::int16_t, D3DCOLOR>, std::uint32_t> copies_;
};

}  // namespace

DrawnCorners FlatCorners(const MeshHandOver& drawn, double metres) {
  CornerBuilder builder(drawn, metres);
  for (std::int32_t t = 0; t + 2 < drawn.index_count; t += 3) builder.Triangle(t);
  return builder.Take();
}

}  // namespace marionette::tool::gltf
