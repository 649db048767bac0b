#include "model/split_tex_coords.h"

#include <cmath>

#include "core/checked.h"
#include "model/model_records.h"

namespace marionette {

void SplitTexCoords(ModelRecord& model, std::int16_t mesh, std::optional<double> count) {
  auto& vertices = model.Meshes[mesh].Vertices;
  const auto upper_bound = static_cast<double>(vertices.UpperBound());
  const double split = count.value_or(upper_bound / 2);
  for (double i = 1; i <= split; ++i) {
    D3DLVERTEX& v = vertices[static_cast<std::int64_t>(i)];
    v.tu = core::ToFloat(v.tu / 2.0);
  }
  // A split point with a fraction (an odd upper bound) puts every element
  // after the left half's last one on the right half, each once.
  for (double i = std::floor(split) + 1; i <= upper_bound; ++i) {
    D3DLVERTEX& v = vertices[static_cast<std::int64_t>(i)];
    v.tu = core::ToFloat(v.tu / 2.0 + 0.5);
  }
}

void SplitTexCoords(std::int16_t model, std::int16_t mesh, std::optional<double> count) {
  SplitTexCoords(Models[model], mesh, count);
}

}  // namespace marionette
