// Arbitrary bytes through the character file reader, the animation start, a
// few animation steps and the file check.
#include <cstddef>
#include <cstdint>
#include <span>

#include "anim/update_animation.h"
#include "check_command.h"
#include "model/model_reader.h"
#include "model/model_tables.h"
#include "model/start_animation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marionette;
  ResetModelSlots();  // each input as the first
  try {
    ReadModelRecord(std::span(data, size), "fuzz.ani", Models[1]);
  } catch (const core::FileError&) {
    return 0;
  }
  tool::FindProblems(Models[1]);
  PlayStates[1].Model = 1;
  try {
    StartAnimation(1, 1, 2, 0);
    for (const float step : {0.4f, 0.4f, 7.5f, 0.0f, 40.0f, 0.4f}) UpdateAnimation(1, 1, step);
  } catch (const core::Error&) {
    // Index, overflow and floating-point errors are how bad content surfaces.
  }
  return 0;
}
