// The display and device set-up: what it leaves behind, its choice of the
// device and of the depth format, and its failures.
#include <gtest/gtest.h>

#include <cmath>

#include "core/errors.h"
#include "program_objects.h"

namespace marionette::testing {
namespace {

using platform::DisplayDriver;

// The fixture's base resets the global display objects and set-up state in both its constructor
// and destructor, so a test that stops half way leaves nothing for the next.
class DeviceSetUp : public ProgramObjects {};

TEST_F(DeviceSetUp, LeavesTheViewportProjectionAndStates) {
  SetUpDevice();
  EXPECT_EQ(Viewport.dwX, 0u);
  EXPECT_EQ(Viewport.dwY, 0u);
  EXPECT_EQ(Viewport.dwWidth, 640u);
  EXPECT_EQ(Viewport.dwHeight, 480u);
  EXPECT_EQ(Viewport.dvMinZ, 0.0f);
  EXPECT_EQ(Viewport.dvMaxZ, 1.0f);
  // Near 1, far 2000, a quarter turn (1.5707964 as a float).
  EXPECT_FLOAT_EQ(MatProj._11, float(1 / std::tan(double{1.5707964f} / 2)));
  EXPECT_EQ(MatProj._11, MatProj._22);
  // With near 1 and far 2000, _33 is 2000 / (2000 - 1) and _43 is minus near times that. Depth 1
  // therefore maps to 0, and depth 2000 to 2000 / 2000 = 1 after the division by w, which _34 = 1
  // takes from the view depth.
  EXPECT_FLOAT_EQ(MatProj._33, 2000.0f / 1999.0f);
  EXPECT_FLOAT_EQ(MatProj._43, -2000.0f / 1999.0f);
  EXPECT_EQ(MatProj._34, 1.0f);
  // Reading the matrix back shows that it reached the device and not just the global MatProj.
  D3DMATRIX on_device;
  Device->GetTransform(D3DTRANSFORMSTATE_PROJECTION, on_device);
  EXPECT_EQ(on_device._43, MatProj._43);
  EXPECT_EQ(Device->GetRenderState(D3DRENDERSTATE_LIGHTING), 0u);
  EXPECT_EQ(Device->GetRenderState(D3DRENDERSTATE_AMBIENT), 0xFFFFFFFFu);
  EXPECT_EQ(Device->GetRenderState(D3DRENDERSTATE_SHADEMODE), D3DSHADE_FLAT);
  EXPECT_EQ(DeviceGuid, "IID_IDirect3DRGBDevice");
  EXPECT_NE(BackBuffer->DepthBuffer(), nullptr);
  EXPECT_EQ(BackBuffer->Width(), 640);
}

// Replaces only the device list of the default driver, keeping the order given, since the choice
// depends on position.
DisplayDriver WithDevices(std::vector<std::string> guids) {
  DisplayDriver driver = platform::DefaultDisplayDriver();
  driver.devices.clear();
  for (auto& guid : guids) driver.devices.push_back({guid, "test device"});
  return driver;
}

struct DeviceListCase {
  std::vector<std::string> guids;
  std::string chosen;
};

class DeviceChoice : public ProgramObjects, public ::testing::WithParamInterface<DeviceListCase> {};

TEST_P(DeviceChoice, IsTheListsLastEntry) {
  // InitDirect3D works from the global DDraw, so the driver with the test's list must be in place
  // before the call.
  DDraw = std::make_shared<DirectDraw7>(WithDevices(GetParam().guids));
  InitDirect3D();
  EXPECT_EQ(DeviceGuid, GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(Lists, DeviceChoice,
                         ::testing::Values(DeviceListCase{{"first", "second", "third"}, "third"},
                                           DeviceListCase{{"only"}, "only"}));

DDPIXELFORMAT Depth(std::uint32_t bits, bool flag, std::uint32_t marker) {
  DDPIXELFORMAT f;
  f.dwFlags = flag ? DDPF_ZBUFFER : 0;
  f.dwZBufferBitDepth = bits;
  f.dwZBitMask = bits == 16 ? 0xFFFF : 0xFFFFFF;
  f.dwSize = marker;  // tells the entries apart
  return f;
}

class DepthFormatChoice : public ProgramObjects {
 protected:
  void SetUpWithDepthFormats(std::vector<DDPIXELFORMAT> formats) {
    DisplayDriver driver = platform::DefaultDisplayDriver();
    driver.depth_formats = std::move(formats);
    // DDraw is swapped after InitDisplay, which sets the global up itself, and before
    // InitDirect3D, which must work from the replacement for the test's formats to be seen.
    InitDisplay(nullptr);
    DDraw = std::make_shared<DirectDraw7>(driver);
    DDraw->SetCooperativeLevel(nullptr, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
    InitDirect3D();
  }
};

TEST_F(DepthFormatChoice, FirstFlagged16BitEntry) {
  // Entry 1 fails on its bit depth and entry 2 on its missing flag, so 3 is the first match; 4
  // matches too and would show up if the search kept the last match.
  SetUpWithDepthFormats({Depth(24, true, 1), Depth(16, false, 2), Depth(16, true, 3), Depth(16, true, 4)});
  CreateZBuffer();
  DDSURFACEDESC2 desc;
  BackBuffer->DepthBuffer()->GetSurfaceDesc(desc);
  EXPECT_EQ(desc.ddpfPixelFormat.dwSize, 3u);
  EXPECT_EQ(desc.dwWidth, 640u);
  EXPECT_EQ(desc.ddsCaps.dwCaps, DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY);
}

// Without a 16-bit flagged entry the last one is used, and the platform
// refuses a depth buffer in it: the error reaches the caller.
TEST_F(DepthFormatChoice, NoFlagged16BitEntryUsesTheLastAndIsRefused) {
  SetUpWithDepthFormats({Depth(16, false, 1), Depth(24, true, 2)});
  EXPECT_THROW(CreateZBuffer(), core::PlatformError);
  EXPECT_EQ(BackBuffer->DepthBuffer(), nullptr);
}

TEST_F(DeviceSetUp, FailureInInitDirect3DEndsTheProgramReleasingWhatExists) {
  // Creates the root object first, so that the null Dx below proves a release.
  DxRoot();
  std::string message;
  EXPECT_EQ(EndStatus([] { InitDirect3D(); }, &message), 1);  // no DDraw yet
  EXPECT_NE(message.find("GetDirect3D"), std::string::npos);
  EXPECT_EQ(Dx, nullptr);
  EXPECT_EQ(Device, nullptr);
}

TEST_F(DeviceSetUp, FailureInInitDeviceEndsTheProgramWithTheViewportUnset) {
  InitDisplay(nullptr);
  InitDirect3D();
  CreateZBuffer();
  // InitDirect3D chooses DeviceGuid, so the override has to come after it and before InitDevice
  // reads it.
  DeviceGuid = "IID_IDirect3DHALDevice";  // not on the list
  EXPECT_EQ(EndStatus([] { InitDevice(); }), 1);
  // Zero is the reset value: the failure comes before the viewport is filled in.
  EXPECT_EQ(Viewport.dwWidth, 0u);
  EXPECT_EQ(Primary, nullptr);
  EXPECT_EQ(DDraw, nullptr);
}

}  // namespace
}  // namespace marionette::testing
