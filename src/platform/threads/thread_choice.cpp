#include "platform/threads/thread_choice.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/errors.h"

namespace platform {
namespace {

// The demo's 640 x 480 frame takes about twice the processor time on all
// threads as on one, for a frame it has most of a 60 Hz period for: smaller
// pictures stay in one thread (docs/decisions/device-threads.md).
constexpr std::int64_t kThreadedPixels = 1280 * 720;

int ProcessorsOfThisProcess() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

}  // namespace

ThreadChoice ThreadsFromEnvironment() {
  const char* value = std::getenv("MARIONETTE_THREADS");
  if (value == nullptr || *value == '\0') {
    return {std::min(ProcessorsOfThisProcess(), kMaxThreads), kThreadedPixels};
  }
  int threads = 0;
  const char* end = value + std::strlen(value);
  const auto [stop, error] = std::from_chars(value, end, threads);
  if (error != std::errc{} || stop != end || threads < 1 || threads > kMaxThreads) {
    throw core::PlatformError("MARIONETTE_THREADS", "\"" + std::string(value) +
                                                        "\" is not a whole number from 1 to " +
                                                        std::to_string(kMaxThreads));
  }
  return {threads, 0};
}

}  // namespace platform
