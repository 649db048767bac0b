#pragma once
// MARIONETTE_THREADS set for as long as this object lives: devices (and
// tools started) meanwhile draw on that many threads, at every picture
// size. Then the variable is as it was.
#include <cstdlib>
#include <optional>
#include <string>

namespace marionette::testing {

class DrawingThreads {
 public:
  explicit DrawingThreads(int threads) {
    if (const char* value = std::getenv(kName)) before_ = value;
    setenv(kName, std::to_string(threads).c_str(), 1);
  }
  ~DrawingThreads() {
    if (before_) {
      setenv(kName, before_->c_str(), 1);
    } else {
      unsetenv(kName);
    }
  }
  DrawingThreads(const DrawingThreads&) = delete;
  DrawingThreads& operator=(const DrawingThreads&) = delete;

 private:
  static constexpr const char* kName = "MARIONETTE_THREADS";
  std::optional<std::string> before_;
};

}  // namespace marionette::testing
