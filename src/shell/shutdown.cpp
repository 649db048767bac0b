#include "shell/shutdown.h"

#include "graphics/display_objects.h"

namespace marionette {
namespace {

[[noreturn]] void ReleaseAndEnd(ProgramEnd end) {
  Primary.reset();
  BackBuffer.reset();
  DDraw.reset();
  Device.reset();
  D3D.reset();
  Dx.reset();
  throw end;
}

}  // namespace

void ShutDown() { ReleaseAndEnd(ProgramEnd{0, {}}); }

void ShutDown(const std::exception& error) { ReleaseAndEnd(ProgramEnd{1, error.what()}); }

}  // namespace marionette
