// Arbitrary calls into the device: draws of both vertex formats with any
// coordinates, texture coordinates and rhw (far, tiny, infinite, not a
// number), transforms made by the root object or of any floats, the render
// and texture stage states the device takes and values it must refuse,
// viewports, textures, clears, and primitives of every type, indexed or not.
// The device refuses with PlatformError; a refusal where a value is taken, a
// value taken where it must be refused, any other exception and any
// sanitizer report are faults.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "core/errors.h"
#include "headless_display.h"
#include "platform/dx7/matrix.h"

namespace {

using platform::testing::HeadlessDisplay;

enum class Outcome { Taken, Refused, Either };

// Makes the call and aborts when its outcome is not the one required.
template <class Call>
void Require(Outcome outcome, Call call) {
  bool refused = false;
  try {
    call();
  } catch (const core::PlatformError&) {
    refused = true;
  }
  if (outcome != Outcome::Either && refused != (outcome == Outcome::Refused)) std::abort();
}

// Ordinary values of a small scene, the float's far and tiny ends, infinities,
// not a number, or any bits at all.
float Value(FuzzedDataProvider& data) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr float kEnds[] = {0,      1,      -1,     1e-5f,     -1e-5f,     1e-30f,
                                    1e-45f, 1e18f,  -1e18f, 1e20f,     -1e20f,     3e38f,
                                    -3e38f, kInfinity, -kInfinity, std::numeric_limits<float>::quiet_NaN()};
  switch (data.ConsumeIntegralInRange(0, 3)) {
    case 0: return data.PickValueInArray(kEnds);
    case 1: return std::bit_cast<float>(data.ConsumeIntegral<std::uint32_t>());
    default: return static_cast<float>(data.ConsumeIntegral<std::int16_t>()) / 256;  // within 128
  }
}

// The program's projection or camera with any parameters, or any sixteen floats.
D3DMATRIX Matrix(FuzzedDataProvider& data, const DirectX7& dx) {
  D3DMATRIX m = platform::IdentityMatrix();
  switch (data.ConsumeIntegralInRange(0, 2)) {
    case 0: {
      const float near_plane = data.ConsumeBool() ? 1 : Value(data);
      const float far_plane = data.ConsumeBool() ? 2000 : Value(data);
      dx.ProjectionMatrix(m, near_plane, far_plane, data.ConsumeBool() ? 1.5707964f : Value(data));
      break;
    }
    case 1: {
      const D3DVECTOR eye{Value(data), Value(data), Value(data)};
      const D3DVECTOR target{Value(data), Value(data), Value(data)};
      dx.ViewMatrix(m, eye, target, {0, 1, 0}, data.ConsumeBool() ? 0 : Value(data));
      break;
    }
    default:
      for (int row = 1; row <= 4; ++row) {
        for (int column = 1; column <= 4; ++column) m.At(row, column) = Value(data);
      }
  }
  return m;
}

// A value from `taken` or any value; refused when it is none of them (an
// empty list takes every value).
template <class Set>
void SetFrom(FuzzedDataProvider& data, const std::vector<std::uint32_t>& taken, Set set) {
  const std::uint32_t value = !taken.empty() && data.ConsumeBool()
                                   ? taken[data.ConsumeIntegralInRange<std::size_t>(0, taken.size() - 1)]
                                   : data.ConsumeIntegral<std::uint32_t>();
  const bool refused = !taken.empty() && std::find(taken.begin(), taken.end(), value) == taken.end();
  Require(refused ? Outcome::Refused : Outcome::Taken, [&] { set(value); });
}

void SetRenderState(FuzzedDataProvider& data, Direct3DDevice7& device) {
  struct Rule {
    D3DRENDERSTATETYPE state;
    std::vector<std::uint32_t> taken;  // empty: any value
  };
  static const Rule kRules[] = {
      {D3DRENDERSTATE_ZENABLE, {D3DZB_FALSE, D3DZB_TRUE}},
      {D3DRENDERSTATE_FILLMODE, {D3DFILL_WIREFRAME, D3DFILL_SOLID}},
      {D3DRENDERSTATE_SHADEMODE, {D3DSHADE_FLAT}},
      {D3DRENDERSTATE_ZWRITEENABLE, {}},
      {D3DRENDERSTATE_SRCBLEND, {D3DBLEND_ONE, D3DBLEND_SRCALPHA}},
      {D3DRENDERSTATE_DESTBLEND, {D3DBLEND_ZERO, D3DBLEND_ONE}},
      {D3DRENDERSTATE_CULLMODE, {D3DCULL_NONE, D3DCULL_CW, D3DCULL_CCW}},
      {D3DRENDERSTATE_ALPHABLENDENABLE, {}},
      {D3DRENDERSTATE_LIGHTING, {}},
      {D3DRENDERSTATE_AMBIENT, {}},
  };
  const auto rule = data.ConsumeIntegralInRange<std::size_t>(0, std::size(kRules));
  if (rule == std::size(kRules)) {  // a state the device does not have
    const auto state = static_cast<D3DRENDERSTATETYPE>(data.ConsumeIntegral<std::uint32_t>());
    const bool known = std::any_of(std::begin(kRules), std::end(kRules), [state](const Rule& r) { return r.state == state; });
    Require(known ? Outcome::Either : Outcome::Refused, [&] { device.SetRenderState(state, 1); });
    return;
  }
  SetFrom(data, kRules[rule].taken, [&](std::uint32_t value) { device.SetRenderState(kRules[rule].state, value); });
}

void SetTextureStageState(FuzzedDataProvider& data, Direct3DDevice7& device) {
  const std::uint32_t stage = data.ConsumeBool() ? 0 : data.ConsumeIntegral<std::uint32_t>();
  const bool magnify = data.ConsumeBool();
  const D3DTEXTURESTAGESTATETYPE type = magnify ? D3DTSS_MAGFILTER : D3DTSS_MINFILTER;
  const std::vector<std::uint32_t> taken = magnify ? std::vector<std::uint32_t>{D3DTFG_POINT, D3DTFG_LINEAR}
                                                   : std::vector<std::uint32_t>{D3DTFN_POINT, D3DTFN_LINEAR};
  if (stage != 0) {
    Require(Outcome::Refused, [&] { device.SetTextureStageState(stage, type, D3DTFG_POINT); });
    return;
  }
  SetFrom(data, taken, [&](std::uint32_t value) { device.SetTextureStageState(0, type, value); });
}

// Vertices of either format (both are 32 bytes: four floats, two colours,
// two texture coordinates), through indices or not, as any primitive type.
void Draw(FuzzedDataProvider& data, Direct3DDevice7& device) {
  static constexpr D3DPRIMITIVETYPE kTypes[] = {D3DPT_TRIANGLELIST, D3DPT_TRIANGLESTRIP, D3DPT_LINELIST,
                                                D3DPT_POINTLIST,    D3DPT_LINESTRIP,     D3DPT_TRIANGLEFAN};
  const D3DPRIMITIVETYPE type = data.PickValueInArray(kTypes);
  static constexpr std::uint32_t kFormats[] = {D3DFVF_LVERTEX, D3DFVF_TLVERTEX, 0x142};
  const std::uint32_t fvf = data.PickValueInArray(kFormats);
  std::vector<D3DTLVERTEX> vertices(data.ConsumeIntegralInRange(0, 48));
  for (D3DTLVERTEX& v : vertices) {
    v.sx = Value(data);
    v.sy = Value(data);
    v.sz = Value(data);
    v.rhw = Value(data);
    v.color = v.specular = data.ConsumeIntegral<std::uint32_t>();
    v.tu = Value(data);
    v.tv = Value(data);
  }
  const auto count = static_cast<std::int32_t>(vertices.size());
  if (data.ConsumeBool()) {
    Require(Outcome::Either, [&] { device.DrawPrimitive(type, fvf, vertices.data(), count, D3DDP_WAIT); });
    return;
  }
  std::vector<std::int16_t> indices(data.ConsumeIntegralInRange(0, 72));
  for (std::int16_t& i : indices) {
    i = data.ConsumeBool() ? static_cast<std::int16_t>(data.ConsumeIntegralInRange(0, std::max(count - 1, 0)))
                           : data.ConsumeIntegral<std::int16_t>();
  }
  Require(Outcome::Either, [&] {
    device.DrawIndexedPrimitive(type, fvf, vertices.data(), count, indices.data(),
                                static_cast<std::int32_t>(indices.size()), D3DDP_WAIT);
  });
}

// One display and device for every input (a device takes its vertex buffers
// when it is made); each input starts from the states the device was made
// with, lighting off, on cleared buffers, in a scene.
class Fixture {
 public:
  Fixture() {
    for (const auto& texture : textures_) {
      if (!texture) continue;
      std::vector<std::uint16_t>& texels = texture->WritablePixels().pixels;
      for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<std::uint16_t>(i * 2654435761u >> 16);
    }
    for (auto& [state, value] : render_states_) value = device().GetRenderState(state);
    device().GetViewport(viewport_);
  }

  Direct3DDevice7& device() { return *display_.device; }
  const DirectX7& root() const { return display_.dx; }
  std::shared_ptr<DirectDrawSurface7> PickTexture(FuzzedDataProvider& data) const {
    return data.PickValueInArray(textures_);
  }
  bool IsTexture(const std::shared_ptr<DirectDrawSurface7>& surface) const { return surface != display_.back; }

  void Reset() {
    Require(Outcome::Either, [&] { device().EndScene(); });
    for (const auto type : {D3DTRANSFORMSTATE_WORLD, D3DTRANSFORMSTATE_VIEW, D3DTRANSFORMSTATE_PROJECTION}) {
      device().SetTransform(type, platform::IdentityMatrix());
    }
    for (const auto& [state, value] : render_states_) device().SetRenderState(state, value);
    device().SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
    device().SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_POINT);
    device().SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_POINT);
    device().SetTexture(0, nullptr);
    device().SetViewport(viewport_);
    device().Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0);
    device().BeginScene();
  }

 private:
  HeadlessDisplay display_{nullptr, 64, 48};
  const std::shared_ptr<DirectDrawSurface7> textures_[5] = {
      nullptr, display_.Texture(8, 8), display_.Texture(6, 5), display_.Texture(4, 8, platform::Argb4444Format()),
      display_.back};  // not a texture: refused
  std::pair<D3DRENDERSTATETYPE, std::uint32_t> render_states_[10] = {
      {D3DRENDERSTATE_ZENABLE, 0},      {D3DRENDERSTATE_FILLMODE, 0},  {D3DRENDERSTATE_SHADEMODE, 0},
      {D3DRENDERSTATE_ZWRITEENABLE, 0}, {D3DRENDERSTATE_SRCBLEND, 0},  {D3DRENDERSTATE_DESTBLEND, 0},
      {D3DRENDERSTATE_CULLMODE, 0},     {D3DRENDERSTATE_ALPHABLENDENABLE, 0}, {D3DRENDERSTATE_LIGHTING, 0},
      {D3DRENDERSTATE_AMBIENT, 0}};
  D3DVIEWPORT7 viewport_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Fixture fixture;
  fixture.Reset();
  Direct3DDevice7& device = fixture.device();
  FuzzedDataProvider data(bytes, size);
  for (int call = 0; call < 32 && data.remaining_bytes() > 0; ++call) {
    switch (data.ConsumeIntegralInRange(0, 9)) {
      case 0: SetRenderState(data, device); break;
      case 1: SetTextureStageState(data, device); break;
      case 2: {
        static constexpr D3DTRANSFORMSTATETYPE kTypes[] = {D3DTRANSFORMSTATE_WORLD, D3DTRANSFORMSTATE_VIEW,
                                                           D3DTRANSFORMSTATE_PROJECTION};
        const D3DTRANSFORMSTATETYPE type = data.PickValueInArray(kTypes);
        Require(Outcome::Either, [&] { device.SetTransform(type, Matrix(data, fixture.root())); });
        break;
      }
      case 3: {
        const D3DVIEWPORT7 viewport{data.ConsumeIntegralInRange(0u, 70u), data.ConsumeIntegralInRange(0u, 50u),
                                    data.ConsumeIntegralInRange(0u, 70u), data.ConsumeIntegralInRange(0u, 50u),
                                    Value(data), Value(data)};
        Require(Outcome::Either, [&] { device.SetViewport(viewport); });
        break;
      }
      case 4: {
        const auto texture = fixture.PickTexture(data);
        Require(fixture.IsTexture(texture) ? Outcome::Taken : Outcome::Refused, [&] { device.SetTexture(0, texture); });
        break;
      }
      case 5: {
        const D3DRECT rect{data.ConsumeIntegral<std::int8_t>(), data.ConsumeIntegral<std::int8_t>(),
                           data.ConsumeIntegral<std::int8_t>(), data.ConsumeIntegral<std::int8_t>()};
        const std::int32_t count = data.ConsumeBool() ? 1 : 0;
        const std::uint32_t flags = data.ConsumeIntegralInRange(0u, 7u);
        const D3DCOLOR colour = data.ConsumeIntegral<std::uint32_t>();
        const float z = Value(data);
        Require(Outcome::Either, [&] { device.Clear(count, &rect, flags, colour, z, 0); });
        break;
      }
      case 6: Require(Outcome::Either, [&] { device.BeginScene(); }); break;
      case 7: Require(Outcome::Either, [&] { device.EndScene(); }); break;
      default: Draw(data, device);
    }
  }
  return 0;
}
