/*
 * Owns the window and forwards message handling to it; DoEvents dereferences Form1, so AttachForm1
 * must come first.
 */
#include "shell/form1.h"

#include "shell/keyboard.h"

namespace marionette {

std::unique_ptr<platform::Window> Form1;
std::string AppPath;

void AttachForm1(std::unique_ptr<platform::Window> window) {
  Form1 = std::move(window);
  Form1->SetHandlers({KeyDown, KeyUp, KeyPress});
  Form1->StartTickClock();
}

void DoEvents() { Form1->DoEvents(); }

}  // namespace marionette
