/*
 * Releases the display objects first and then throws, so they are already released when RunProgram
 * catches the ProgramEnd.
 */
#include "shell/shutdown.h"

#include "graphics/display_objects.h"

namespace marionette {
namespace {

[[noreturn]] void ReleaseAndEnd(ProgramEnd end) {
  ReleaseDisplayObjects();
  throw end;
}

}  // namespace

void ShutDown() { ReleaseAndEnd(ProgramEnd{0, {}}); }

void ShutDown(const std::exception& error) { ReleaseAndEnd(ProgramEnd{1, error.what()}); }

}  // namespace marionette
