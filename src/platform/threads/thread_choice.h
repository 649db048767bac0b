#pragma once
// How many threads the platform draws and presents pictures with:
// MARIONETTE_THREADS chooses, 1 being one thread as ever.
#include <cstdint>

namespace platform {

struct ThreadChoice {
  int threads = 1;                   // 1: everything in the calling thread
  std::int64_t threaded_pixels = 0;  // pictures of fewer pixels stay in the calling thread
};

inline constexpr int kMaxThreads = 256;

// MARIONETTE_THREADS when set, a whole number from 1 to kMaxThreads, that
// many threads on pictures of every size; else one thread per processor this
// process may run on, on pictures where threads pay. Throws a PlatformError
// for any other value of the variable.
ThreadChoice ThreadsFromEnvironment();

}  // namespace platform
