#pragma once
// The set-up's guard against calling on an object that does not exist yet.
#include <memory>

#include "core/errors.h"

namespace marionette {

// An object the set-up needs; an empty reference is a failure of `operation`.
template <class T>
T& Need(const std::shared_ptr<T>& object, const char* operation) {
  if (!object) throw core::PlatformError(operation, "the object it is called on does not exist yet");
  return *object;
}

}  // namespace marionette
