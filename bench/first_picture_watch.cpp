// Starts a program and times its first picture on the X screen: the
// milliseconds from the start of the process to the first time the cyan
// "FPS : " text of the demo's first frame shows in the top-left corner of its
// picture (640x480 scaled to the screen with its aspect kept). Prints them, then
// ends the program (SIGTERM).
//   first_picture_watch PROGRAM [ARGS...]      (DISPLAY names the screen)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPollPeriod = std::chrono::milliseconds(1);
constexpr auto kGiveUpAfter = std::chrono::seconds(10);

struct Corner {
  int x, y, width, height;
};

// The corner of the letterboxed picture where "FPS : " is written: 40x12 of its 640x480 pixels.
Corner FpsTextOf(int screen_width, int screen_height) {
  const bool bars_at_sides = std::int64_t{screen_width} * 480 > std::int64_t{screen_height} * 640;
  const int width = bars_at_sides ? screen_height * 640 / 480 : screen_width;
  const int height = bars_at_sides ? screen_height : screen_width * 480 / 640;
  return {(screen_width - width) / 2, (screen_height - height) / 2, width * 40 / 640 + 1,
          height * 12 / 480 + 1};
}

int ChannelOf(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long top = mask >> shift;
  return static_cast<int>(((pixel & mask) >> shift) * 255 / top);
}

bool ShowsCyan(Display* display, const Corner& region) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), region.x, region.y,
                            static_cast<unsigned>(region.width),
                            static_cast<unsigned>(region.height), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool cyan = false;
  for (int y = 0; y < region.height && !cyan; ++y) {
    for (int x = 0; x < region.width && !cyan; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      cyan = ChannelOf(pixel, image->red_mask) < 64 && ChannelOf(pixel, image->green_mask) > 192 &&
             ChannelOf(pixel, image->blue_mask) > 192;
    }
  }
  XDestroyImage(image);
  return cyan;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "first_picture_watch: cannot open the display\n");
    return 1;
  }
  const Corner region = FpsTextOf(DisplayWidth(display, DefaultScreen(display)),
                                  DisplayHeight(display, DefaultScreen(display)));
  if (ShowsCyan(display, region)) {
    std::fprintf(stderr, "first_picture_watch: the screen shows cyan before the program starts\n");
    return 1;
  }
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  int status = 1;
  while (Clock::now() - start < kGiveUpAfter) {
    if (ShowsCyan(display, region)) {
      const auto ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      std::printf("%.1f\n", ms);
      status = 0;
      break;
    }
    if (waitpid(child, nullptr, WNOHANG) == child) {
      std::fprintf(stderr, "first_picture_watch: the program ended before its first picture\n");
      XCloseDisplay(display);
      return 1;
    }
    std::this_thread::sleep_for(kPollPeriod);
  }
  if (status != 0) std::fprintf(stderr, "first_picture_watch: no picture within 10 s\n");
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  return status;
}
