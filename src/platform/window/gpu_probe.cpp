#include "platform/window/gpu_probe.h"

#include <SDL.h>
#include <signal.h>
#include <glob.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "core/errors.h"

namespace platform {
namespace {

// The child's answer, as its exit status.
enum Answer : int { kGpu = 0, kCpu = 1, kNoRenderer = 2 };

// Mesa's and SDL's rasterisers on the CPU.
bool DrawsOnCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) < 0) return true;
  if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
  if (std::string_view(info.name).substr(0, 6) != "opengl") return false;
  // The renderer's context is current right after its creation.
  using GetString = const unsigned char* (*)(unsigned name);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = get_string != nullptr ? get_string(kGlRenderer) : nullptr;
  if (name == nullptr) return false;
  const std::string_view gl(reinterpret_cast<const char*>(name));
  for (const std::string_view software : {"llvmpipe", "softpipe", "swrast", "Software"}) {
    if (gl.find(software) != std::string_view::npos) return true;
  }
  return false;
}

// Runs in the child: the renderer SDL would give a window, on a hidden window.
Answer AskTheDefaultRenderer() {
  // Video already up would mean the parent's display connection: leave it alone.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return kNoRenderer;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl-C ends the child as well
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) return kNoRenderer;
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  if (window == nullptr) return kNoRenderer;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) return kNoRenderer;
  return DrawsOnCpu(renderer) ? kCpu : kGpu;
}

// The child's exit status, waiting through signals; -1 when it cannot be had.
int WaitFor(pid_t child) {
  int status = 0;
  pid_t done = 0;
  do {
    done = waitpid(child, &status, 0);
  } while (done < 0 && errno == EINTR);
  return done == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// OpenGL on a GPU goes through a device of the kernel's: a DRM node for Mesa's
// drivers, NVIDIA's own nodes, WSL's GPU. Without any, it can only be a
// rasteriser on the CPU, and the child (some 100 ms of loading OpenGL) is not
// needed to say so.
bool HasGpuDevice() {
  constexpr const char* kDevices[] = {"/dev/dri/card*", "/dev/dri/renderD*", "/dev/nvidia[0-9]*",
                                      "/dev/dxg"};
  for (const char* pattern : kDevices) {
    glob_t found{};
    const bool any = glob(pattern, GLOB_NOSORT, nullptr, &found) == 0 && found.gl_pathc > 0;
    globfree(&found);
    if (any) return true;
  }
  return false;
}

// The child's id, or 0 when the answer is known without one.
pid_t StartChild() {
  if (!HasGpuDevice()) return 0;
  const pid_t child = fork();
  if (child < 0) throw core::PlatformError("fork", std::strerror(errno));
  // No exit handlers, destructors or stdio buffers of this process's copy run.
  if (child == 0) _exit(AskTheDefaultRenderer());
  return child;
}

}  // namespace

GpuProbe::GpuProbe() : child_(StartChild()) {}

GpuProbe::~GpuProbe() {
  if (child_ <= 0) return;
  kill(child_, SIGKILL);
  WaitFor(child_);
}

bool GpuProbe::DrawsOnGpu() {
  if (child_ > 0) {
    draws_on_gpu_ = WaitFor(child_) == kGpu;
    child_ = 0;
  }
  return draws_on_gpu_;
}

}  // namespace platform
