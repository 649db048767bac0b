#pragma once
// The whole character: meshes, skeleton and animations in one model record.
#include "model/model_records.h"

namespace marionette::assets {

ModelRecord MakeFigure();

}  // namespace marionette::assets
