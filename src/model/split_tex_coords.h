#pragma once
#include <cstdint>
#include <optional>

#include "model/model_records.h"

namespace marionette {

// Folds the horizontal texture coordinate of mesh `mesh` of `model` onto the
// two halves of the texture: vertices 1 to `count` onto the left half, the
// rest up to the upper bound onto the right half. Without a count, half the
// vertex list's upper bound. Element 0 is left as it is.
void SplitTexCoords(ModelRecord& model, std::int16_t mesh,
                    std::optional<double> count = std::nullopt);

// The same on model slot `model`.
void SplitTexCoords(std::int16_t model, std::int16_t mesh,
                    std::optional<double> count = std::nullopt);

}  // namespace marionette
