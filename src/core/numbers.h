#pragma once
// Loops over 16-bit numbers with a counter wider than 16 bits, so that a last
// number of 32767 (a count read from a file) ends the loop instead of wrapping.
#include <algorithm>
#include <cstdint>

namespace core {

class Numbers16 {
 public:
  class Iterator {
   public:
    explicit Iterator(std::int32_t number) : number_(number) {}
    // Only numbers from the first to the last are read, and they fit.
    std::int16_t operator*() const { return static_cast<std::int16_t>(number_); }
    Iterator& operator++() {
      ++number_;
      return *this;
    }
    bool operator==(const Iterator&) const = default;

   private:
    std::int32_t number_;
  };

  // Every number from `first` to `last`, both included; none when last < first.
  Numbers16(std::int16_t first, std::int16_t last)
      : first_(first), end_(std::max<std::int32_t>(first, std::int32_t{last} + 1)) {}

  Iterator begin() const { return Iterator(first_); }
  Iterator end() const { return Iterator(end_); }

 private:
  std::int32_t first_;
  std::int32_t end_;
};

}  // namespace core
