// Opens the real window (as the demo does: X11 or Wayland) and shows which keys are held, for the window test:
// the background is red with Left, green with Right, blue with Up (mixed when
// several are held), white with Down, grey with none; the centre square turns
// magenta / black at each Space key-down. Escape or a close request ends it
// with status 0, after one line "presents N in T ms" on stdout.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "platform/window/window_factory.h"
#include "platform/window/virtual_keys.h"
#include "library_allocations.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSquare = 200;

struct HeldKeys {
  bool left = false, right = false, up = false, down = false;
  int space_downs = 0;
  bool escape = false;
};

void Track(HeldKeys& keys, std::int16_t code, bool down) {
  if (code == VK_LEFT) keys.left = down;
  if (code == VK_RIGHT) keys.right = down;
  if (code == VK_UP) keys.up = down;
  if (code == VK_DOWN) keys.down = down;
  if (code == VK_SPACE && down) ++keys.space_downs;
}

std::uint16_t BackgroundOf(const HeldKeys& keys) {
  if (keys.down) return 0xFFFF;
  const std::uint16_t colour = (keys.left ? 0xF800 : 0) | (keys.right ? 0x07E0 : 0) |
                               (keys.up ? 0x001F : 0);
  return colour != 0 ? colour : 0x8410;
}

void Paint(std::vector<std::uint16_t>& picture, const HeldKeys& keys) {
  const std::uint16_t background = BackgroundOf(keys);
  const std::uint16_t square = keys.space_downs % 2 == 1 ? 0xF81F : 0x0000;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = x >= (kWidth - kSquare) / 2 && x < (kWidth + kSquare) / 2 &&
                          y >= (kHeight - kSquare) / 2 && y < (kHeight + kSquare) / 2;
      picture[static_cast<std::size_t>(y * kWidth + x)] = inside ? square : background;
    }
  }
}

}  // namespace

int main() {
  const LibraryAllocations library_allocations;
  try {
    const std::unique_ptr<platform::Window> window = platform::OpenWindow();
    HeldKeys keys;
    window->SetHandlers({
        [&](std::int16_t code, std::int16_t) { Track(keys, code, true); },
        [&](std::int16_t code, std::int16_t) { Track(keys, code, false); },
        [&](std::int16_t code) { keys.escape = keys.escape || code == VK_ESCAPE; },
    });
    std::vector<std::uint16_t> picture(static_cast<std::size_t>(kWidth * kHeight));
    const auto start = std::chrono::steady_clock::now();
    long presents = 0;
    // Two hand-overs per frame, around the Present, as the demo's loop does.
    for (;;) {
      window->DoEvents();
      if (keys.escape) break;
      Paint(picture, keys);
      window->Present(picture.data(), kWidth, kHeight, kWidth);
      ++presents;
      window->DoEvents();
      if (keys.escape) break;
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    std::printf("presents %ld in %lld ms\n", presents,
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "window_probe: %s\n", error.what());
    return 1;
  }
}
