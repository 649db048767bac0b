#include "platform/window/sdl_window.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "core/checked.h"
#include "core/errors.h"
#include "core/utf8.h"
#include "platform/window/key_map.h"
#include "platform/window/sdl_pixels.h"
#include "platform/window/x11_full_screen.h"
#include "platform/window/x_connection_loss.h"

namespace platform {
namespace {

constexpr int kFallbackRefreshHz = 60;

[[noreturn]] void RaiseSdlError(const std::string& operation) {
  throw core::PlatformError(operation, SDL_GetError());
}

template <typename Handle>
Handle* Checked(Handle* handle, const char* operation) {
  if (handle == nullptr) RaiseSdlError(operation);
  return handle;
}

void Check(int status, const char* operation) {
  if (status < 0) RaiseSdlError(operation);
}

constexpr const char* kNoDisplay = "no display to open (check DISPLAY or WAYLAND_DISPLAY)";

// With no display named at all, says so before any driver tries one (and
// prints complaints of its own), in this process or in the GPU probe's child.
void CheckDisplayNamed() {
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr) {
    throw core::PlatformError("SDL_InitSubSystem(SDL_INIT_VIDEO)", kNoDisplay);
  }
}

// Drivers that show nothing, which SDL falls back to when there is no display.
bool IsScreenless(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

Modifiers ModifiersOf(std::uint16_t sdl_modifiers) {
  return {(sdl_modifiers & KMOD_SHIFT) != 0, (sdl_modifiers & KMOD_CTRL) != 0,
          (sdl_modifiers & KMOD_ALT) != 0};
}

std::chrono::steady_clock::duration RefreshPeriodOf(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  const bool known =
      display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
  const int hz = known ? mode.refresh_rate : kFallbackRefreshHz;
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::seconds(1)) /
         hz;
}

bool OnX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::string_view(driver) == "x11";
}

// Full screen on X11 is a borderless window over the screen that asks the
// window manager itself (x11_full_screen.h); elsewhere SDL's own.
SDL_Window* CreateWindowOf(const WindowShape& shape) {
  if (shape.full_screen && OnX11()) {
    SDL_Rect screen{};
    Check(SDL_GetDisplayBounds(0, &screen), "SDL_GetDisplayBounds");
    return SDL_CreateWindow(shape.title.c_str(), screen.x, screen.y, screen.w, screen.h,
                            SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  }
  const Uint32 placement = shape.full_screen
                               ? SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS
                               : SDL_WINDOW_RESIZABLE;
  // A normal window fits the display's usable area (without panels and docks).
  SDL_Rect usable{};
  if (shape.full_screen || SDL_GetDisplayUsableBounds(0, &usable) < 0) usable = {};
  const WindowSize size = FirstSizeWithin(shape, usable.w, usable.h);
  return SDL_CreateWindow(shape.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                          size.width, size.height, placement | SDL_WINDOW_HIDDEN);
}

}  // namespace

SdlWindow::VideoSubsystem::VideoSubsystem() {
  // SIGINT and SIGTERM keep their usual meaning instead of becoming close requests.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A window surface is plain memory shown by the window system (shared memory
  // on X11), not a texture of a renderer drawn again behind it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  CheckDisplayNamed();
  const bool driver_asked_for = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
  Check(SDL_InitSubSystem(SDL_INIT_VIDEO), "SDL_InitSubSystem(SDL_INIT_VIDEO)");
  // Only an explicit SDL_VIDEODRIVER gets a window nobody can see.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver_asked_for && driver != nullptr && IsScreenless(driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw core::PlatformError("SDL_InitSubSystem(SDL_INIT_VIDEO)", kNoDisplay);
  }
  if (OnX11()) LeaveWhenTheXWindowDies();
}

SdlWindow::VideoSubsystem::~VideoSubsystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

// Without a renderer named, the probe's child asks SDL's default one whether
// it draws on a GPU while this process opens its own display connection.
std::optional<GpuProbe> SdlWindow::StartGpuProbe() {
  CheckDisplayNamed();
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) return std::nullopt;
  return std::optional<GpuProbe>(std::in_place);
}

SdlWindow::SdlWindow(const WindowShape& shape)
    : window_(Checked(CreateWindowOf(shape), "SDL_CreateWindow")),
      refresh_period_(RefreshPeriodOf(window_.get())) {
  ChoosePresentation();
  // Shown only now: a renderer may have to make the window anew for its own
  // kind of drawing, and the window should appear once, in its final form.
  if (shape.full_screen && OnX11()) AskForFullScreenBeforeMapping(window_.get());
  SDL_ShowWindow(window_.get());
  SDL_RaiseWindow(window_.get());
  if (shape.full_screen) Check(SDL_ShowCursor(SDL_DISABLE), "SDL_ShowCursor");
  SDL_StartTextInput();
  // A normal window's size other than the one asked for (the desktop's room,
  // its scale) is the first Resize.
  const PixelSize size = SizeInPixels();
  if (!shape.full_screen && (size.width != shape.width || size.height != shape.height)) {
    Events().emplace_back(std::in_place_type<ResizeEvent>, ResizeEvent{size.width, size.height});
  }
  // Scaled pictures are filtered; letterboxing comes from the logical size.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  ShowBlack();  // until the first picture
}

SdlWindow::~SdlWindow() = default;

// The window's own surface, unless SDL_RENDER_DRIVER names a renderer or a GPU
// draws for the default one, or the surface has pixels of a kind we do not
// write or cannot be had: then a renderer with vsync.
void SdlWindow::ChoosePresentation() {
  const bool on_surface = gpu_probe_ && PixelLayoutOf(SDL_GetWindowPixelFormat(window_.get())) &&
                          !gpu_probe_->DrawsOnGpu() && SDL_GetWindowSurface(window_.get()) != nullptr;
  gpu_probe_.reset();
  if (on_surface) return;
  renderer_.reset(Checked(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_PRESENTVSYNC),
                          "SDL_CreateRenderer"));
}

void SdlWindow::Present(const std::uint16_t* pixels, int width, int height, int pitch) {
  CheckPictureLayout(width, height, pitch);
  if (renderer_) {
    FitTexture(width, height);
    const int pitch_bytes = core::ToInt32(std::int64_t{pitch} * 2);
    Check(SDL_UpdateTexture(texture_.get(), nullptr, pixels, pitch_bytes), "SDL_UpdateTexture");
    ShowTexture();
  } else {
    ShowOnSurface(pixels, width, height, pitch);
  }
  HoldPace(refresh_period_);  // with working vsync the flip itself has waited
}

// Only what changed goes to the screen, unless the window was exposed or
// resized (SDL then makes a new surface) or the picture's size changed.
void SdlWindow::ShowOnSurface(const std::uint16_t* pixels, int width, int height, int pitch) {
  SDL_Surface* surface = Checked(SDL_GetWindowSurface(window_.get()), "SDL_GetWindowSurface");
  const ScreenPixels view = ViewOf(*surface);
  const bool whole = repaint_whole_ || surface != blit_surface_ || !blit_.Fits(view, width, height);
  if (whole) blit_.Fit(view, width, height);
  blit_surface_ = surface;
  const SDL_Rect changed = SdlRectOf(blit_.Draw(pixels, pitch, view));
  if (whole) {
    Check(SDL_UpdateWindowSurface(window_.get()), "SDL_UpdateWindowSurface");
  } else if (changed.w > 0 && changed.h > 0) {
    Check(SDL_UpdateWindowSurfaceRects(window_.get(), &changed, 1), "SDL_UpdateWindowSurfaceRects");
  }
  repaint_whole_ = false;
}

void SdlWindow::ShowBlack() {
  if (renderer_) {
    ShowTexture();
    return;
  }
  SDL_Surface* surface = Checked(SDL_GetWindowSurface(window_.get()), "SDL_GetWindowSurface");
  Check(SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0)), "SDL_FillRect");
  Check(SDL_UpdateWindowSurface(window_.get()), "SDL_UpdateWindowSurface");
}

void SdlWindow::FitTexture(int width, int height) {
  if (texture_ && width == texture_width_ && height == texture_height_) return;
  texture_.reset(Checked(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB565,
                                           SDL_TEXTUREACCESS_STREAMING, width, height),
                         "SDL_CreateTexture"));
  texture_width_ = width;
  texture_height_ = height;
  Check(SDL_RenderSetLogicalSize(renderer_.get(), width, height), "SDL_RenderSetLogicalSize");
}

void SdlWindow::ShowTexture() {
  Check(SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, SDL_ALPHA_OPAQUE),
        "SDL_SetRenderDrawColor");
  Check(SDL_RenderClear(renderer_.get()), "SDL_RenderClear");
  if (texture_) {
    Check(SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr), "SDL_RenderCopy");
  }
  SDL_RenderPresent(renderer_.get());
}

void SdlWindow::TakeEvents(bool wait) {
  SDL_Event event;
  if (wait) {
    if (SDL_WaitEvent(&event) == 0) RaiseSdlError("SDL_WaitEvent");
    Translate(event);
  }
  while (SDL_PollEvent(&event)) Translate(event);
}

double SdlWindow::PixelScale() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  return width > 0 ? static_cast<double>(SizeInPixels().width) / width : 1;
}

SdlWindow::PixelSize SdlWindow::SizeInPixels() const {
  PixelSize size{};
  SDL_GetWindowSizeInPixels(window_.get(), &size.width, &size.height);
  return size;
}

void SdlWindow::Translate(const SDL_Event& event) {
  WindowEventQueue& events = Events();
  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        const PixelSize size = SizeInPixels();
        events.push_back(ResizeEvent{size.width, size.height});
        repaint_whole_ = true;
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        events.push_back(RepaintEvent{});
        repaint_whole_ = true;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      events.push_back(ButtonEvent{event.button.button, event.type == SDL_MOUSEBUTTONDOWN,
                                   event.button.x, event.button.y});
      break;
    case SDL_MOUSEMOTION:
      events.push_back(MotionEvent{event.motion.x, event.motion.y});
      break;
    case SDL_MOUSEWHEEL:
      events.push_back(WheelEvent{event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                                 : event.wheel.y});
      break;
    case SDL_DROPFILE: {
      // SDL hands the path over to us to free.
      const std::unique_ptr<char, decltype(&SDL_free)> path(event.drop.file, &SDL_free);
      if (path) events.push_back(DropEvent{path.get()});
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (const auto key = VirtualKeyOfSdlKey(event.key.keysym.sym)) {
        events.push_back(
            KeyEvent{event.type == SDL_KEYDOWN, *key, ModifiersOf(event.key.keysym.mod)});
      }
      break;
    case SDL_TEXTINPUT:
      TranslateText(event.text.text);
      break;
    case SDL_QUIT:
      events.push_back(CloseEvent{});
      break;
    default:
      break;
  }
}

void SdlWindow::TranslateText(const char* utf8) {
  std::string_view text(utf8);
  while (!text.empty()) Events().push_back(TextEvent{core::TakeCodePoint(text)});
}

}  // namespace platform
