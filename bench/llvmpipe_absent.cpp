/*
 * Answers the request for llvmpipe figures with nothing, whatever the arguments, and prints which
 * package would provide them.
 */
#include <cstdio>

#include "llvmpipe_runs.h"

namespace marionette {

std::optional<LlvmpipeFigures> MeasureLlvmpipe(const SceneFrame&, SampleCounts, const std::string&) {
  std::printf("llvmpipe comparison skipped: built without OSMesa "
              "(install libosmesa6-dev and configure the build again)\n");
  return std::nullopt;
}

}  // namespace marionette
