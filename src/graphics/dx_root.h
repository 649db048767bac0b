#pragma once
// The root object `Dx`, held by the program and created on first use.
#include <memory>

#include "platform/dx7/directx7.h"

namespace marionette {

extern std::shared_ptr<DirectX7> Dx;

// The root object, created if it does not exist yet.
DirectX7& DxRoot();

}  // namespace marionette
