#pragma once
// Resets the program's DirectX objects and set-up state around each test.
#include <gtest/gtest.h>

#include "graphics/device_setup.h"
#include "graphics/display_objects.h"
#include "graphics/dx_root.h"
#include "platform/dx7/device.h"
#include "platform/dx7/direct3d7.h"
#include "platform/dx7/directdraw7.h"
#include "platform/dx7/enumerations.h"
#include "platform/dx7/surface.h"
#include "shell/shutdown.h"

namespace marionette::testing {

class ProgramObjects : public ::testing::Test {
 protected:
  ProgramObjects() { Reset(); }
  ~ProgramObjects() override { Reset(); }

  static void Reset() {
    ReleaseDisplayObjects();
    ResetDeviceSetup();
  }

  // The whole set-up, headless.
  static void SetUpDevice() {
    InitDisplay(nullptr);
    InitDirect3D();
    CreateZBuffer();
    InitDevice();
    InitRenderStates();
  }

  // The exit status of a call that ends the program; -1 when it returns.
  template <class Call>
  static int EndStatus(Call call, std::string* message = nullptr) {
    try {
      call();
    } catch (const ProgramEnd& end) {
      if (message != nullptr) *message = end.message;
      return end.status;
    }
    return -1;
  }
};

}  // namespace marionette::testing
