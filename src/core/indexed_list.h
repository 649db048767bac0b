#pragma once
// A list with its own lower bound and element count, checked on every
// access: elements are addressed by absolute index from the lower bound to
// the upper bound (lower bound + count - 1).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/errors.h"

namespace core {

template <class T>
class IndexedList {
 public:
  IndexedList() = default;
  IndexedList(std::int64_t lower_bound, std::size_t count) { Redim(lower_bound, count); }

  // Makes the list anew with the given bounds; old elements are dropped and
  // the new ones are zero (value-initialised).
  void Redim(std::int64_t lower_bound, std::size_t count) {
    items_.assign(count, T{});
    lower_ = lower_bound;
  }
  // Makes the list anew with indices `lower_bound` to `upper_bound`; bounds
  // the wrong way round raise IndexOutOfRange.
  void RedimBounds(std::int64_t lower_bound, std::int64_t upper_bound) {
    if (upper_bound < lower_bound) {
      throw IndexOutOfRange("bounds " + std::to_string(lower_bound) + " to " +
                            std::to_string(upper_bound));
    }
    Redim(lower_bound, static_cast<std::size_t>(upper_bound - lower_bound + 1));
  }
  // Makes the list empty.
  void Erase() {
    items_.clear();
    items_.shrink_to_fit();
    lower_ = 0;
  }

  bool Empty() const { return items_.empty(); }
  std::size_t Count() const { return items_.size(); }
  std::int64_t LowerBound() const {
    RequireElements();
    return lower_;
  }
  std::int64_t UpperBound() const {
    RequireElements();
    return lower_ + static_cast<std::int64_t>(items_.size()) - 1;
  }
  bool Contains(std::int64_t index) const {
    return index >= lower_ && index - lower_ < static_cast<std::int64_t>(items_.size());
  }

  T& operator[](std::int64_t index) { return items_[Offset(index)]; }
  const T& operator[](std::int64_t index) const { return items_[Offset(index)]; }

  // `count` elements from `first` on, for handing over in one piece; the
  // whole range must lie within the list.
  const T* Range(std::int64_t first, std::int64_t count) const {
    const T* start = items_.data() + Offset(first);
    if (count < 0 || (count > 0 && !Contains(first + count - 1))) [[unlikely]] {
      ThrowOutOfRange(first + count - 1);
    }
    return start;
  }

  // Unchecked iteration over all elements, lower bound first.
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  void RequireElements() const {
    if (items_.empty()) throw IndexOutOfRange("empty list has no bounds");
  }
  std::size_t Offset(std::int64_t index) const {
    if (!Contains(index)) [[unlikely]] ThrowOutOfRange(index);
    return static_cast<std::size_t>(index - lower_);
  }
  [[noreturn, gnu::cold, gnu::noinline]] void ThrowOutOfRange(std::int64_t index) const {
    if (items_.empty()) throw IndexOutOfRange("access to an empty list");
    throw IndexOutOfRange("index " + std::to_string(index) + " outside " +
                          std::to_string(lower_) + " to " + std::to_string(UpperBound()));
  }

  std::int64_t lower_ = 0;
  std::vector<T> items_;
};

}  // namespace core
