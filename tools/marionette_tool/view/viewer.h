#pragma once
// The viewer: one character on the ground in a window of any size, with an
// orbiting camera, playback controls, the demo's render modes and an overlay.
// It draws only when something changed or the animation plays, and sleeps in
// the window's wait otherwise.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics/device_setup.h"
#include "platform/window/window.h"
#include "view/orbit_camera.h"
#include "view/playback.h"
#include "view/view_display.h"

namespace marionette::tool {

struct ViewerOptions {
  std::string file;        // the character file, or a glTF file to import
  // The pictures' folder; empty: the file's own. A glTF file brings its body
  // pictures; its ground's folder is this one, else the demo's.
  std::string dir;
  std::int16_t anim = 2;
  DisplaySize size{1280, 720};
  bool size_given = false;  // the size is the user's: the window keeps it where it fits or not
};

class Viewer {
 public:
  // Sets up the display on `window` at `size` and opens the options' file;
  // the window's handlers are the viewer's from now on.
  Viewer(platform::Window& window, const ViewerOptions& options);

  // Runs until Escape or the close request; returns the exit status, 0.
  int Run();

  // One drawn and presented frame (the loop's, and the tests').
  void DrawFrame();
  // Opens a character file, or imports a glTF file (IsGltfFile) in memory;
  // one that fails keeps the character shown and says why, in check's or the
  // import's words.
  void Open(const std::string& file);

  // The handlers, as the window calls them.
  void KeyDown(std::int16_t key_code, std::int16_t shift);
  void KeyPress(std::int16_t char_code);
  void MouseButton(platform::MouseButton button, bool down, int x, int y);
  void MouseMove(int x, int y);
  void MouseWheel(int notches);
  void Resize(int width, int height);

  const Playback& CurrentPlayback() const { return playback_; }
  const OrbitCamera& Camera() const { return camera_; }
  bool Paused() const { return paused_; }
  // The lines under the facts: what a file or picture could not give, notices.
  std::vector<std::string> Messages() const;

 private:
  void StartAnimation(std::int16_t anim);
  void NextAnimation(int direction);
  void ChangeSpeed(int direction);
  void Scrub(int x);
  void AdvancePlayback();
  void PlaybackFailed(const std::exception& error);
  void WritePicture();
  void ApplyResize();
  double Aspect() const;

  platform::Window& window_;
  ViewerOptions options_;
  DisplaySize size_;
  std::optional<DisplaySize> new_size_;
  std::string shown_file_;
  bool has_character_ = false;
  ViewerScene scene_;
  Playback playback_;  // holds the character shown
  OrbitCamera camera_;
  int speed_exponent_ = 0;  // speed 2^n, -3 to 3
  bool paused_ = false;
  bool labels_ = false;
  bool changed_ = true;  // something to draw while paused
  bool quit_ = false;
  std::vector<std::string> load_messages_, notices_;
  std::int64_t triangles_ = 0;
  // The mouse: which buttons are down, where it was, whether the left one scrubs.
  bool orbiting_ = false, panning_ = false, scrubbing_ = false;
  int mouse_x_ = 0, mouse_y_ = 0;
  // Real time, for playback and the frame rate.
  std::chrono::steady_clock::time_point last_advance_{}, rate_start_{};
  int frames_in_rate_ = 0;
  double fps_ = 0;
};

}  // namespace marionette::tool
