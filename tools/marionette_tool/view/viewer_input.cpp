// The viewer's handlers: what each key, button, drag and wheel notch does.
#include "view/viewer.h"

#include <algorithm>

#include "core/errors.h"
#include "platform/surface_size.h"
#include "platform/window/virtual_keys.h"
#include "shell/scene.h"
#include "view/overlay.h"
#include "view/view_display.h"

namespace marionette::tool {
namespace {

constexpr double kKeyTurn = 0.087;      // radians per arrow press (5 degrees)
constexpr double kTurnPerPixel = 0.01;  // radians of orbit per pixel dragged
constexpr int kSlowest = -3, kFastest = 3;  // speeds 1/8x to 8x

}  // namespace

void Viewer::KeyDown(std::int16_t key_code, std::int16_t shift) {
  changed_ = true;
  switch (key_code) {
    case VK_LEFT:
      return Orbit(camera_, -kKeyTurn, 0);
    case VK_RIGHT:
      return Orbit(camera_, kKeyTurn, 0);
    case VK_UP:
      return Orbit(camera_, 0, kKeyTurn);
    case VK_DOWN:
      return Orbit(camera_, 0, -kKeyTurn);
    case VK_PRIOR:
      return Zoom(camera_, 1);
    case VK_NEXT:
      return Zoom(camera_, -1);
    case VK_HOME:
      // Starting the current animation again also clears old notices and the checkpoints.
      if (has_character_) StartAnimation(playback_.Anim());
      return;
    case VK_TAB:
      return NextAnimation((shift & vbShiftMask) != 0 ? -1 : 1);
    case VK_SPACE:
      // Cycles solid, wireframe, skeleton and back: 0, 1, 2, 0.
      playback_.SetMode(static_cast<std::int16_t>((playback_.Shown().render_mode + 1) % 3));
      return;
    case VK_F12:
      return WritePicture();
    default:
      changed_ = false;
      return;
  }
}

void Viewer::KeyPress(std::int16_t char_code) {
  changed_ = true;
  // Stepping replays animation updates and the camera keys measure the pose; a core::Error from
  // either pauses with a notice instead of leaving the event loop.
  try {
    switch (char_code) {
      case VK_ESCAPE:
        quit_ = true;
        return;
      case 'p':
      case 'P':
        paused_ = !paused_;
        return;
      case '.':
        // Frame steps work while paused; during play the next advance would move on from them at
        // once.
        if (paused_ && has_character_) playback_.StepFrame(1);
        return;
      case ',':
        if (paused_ && has_character_) playback_.StepFrame(-1);
        return;
      case '+':
      case '=':
        return ChangeSpeed(1);
      case '-':
      case '_':
        return ChangeSpeed(-1);
      case 'r':
      case 'R':
        // R replaces the whole camera, while F below hands the current one to Frame to be changed
        // in place.
        camera_ = StartingCamera(FigureBounds(playback_.Shown()), Aspect());
        return;
      case 'f':
      case 'F':
        return Frame(camera_, FigureBounds(playback_.Shown()), Aspect());
      case 'l':
      case 'L':
        labels_ = !labels_;
        return;
      default:
        changed_ = false;
        return;
    }
  } catch (const core::Error& error) {
    PlaybackFailed(error);
  }
}

void Viewer::ChangeSpeed(int direction) {
  // At the limits the key does nothing more: from 3 (8x) a further + stays at 3.
  speed_exponent_ = std::clamp(speed_exponent_ + direction, kSlowest, kFastest);
}

void Viewer::MouseButton(platform::MouseButton button, bool down, int x, int y) {
  // Stored before anything else so that the first move of a drag is measured from the press.
  mouse_x_ = x;
  mouse_y_ = y;
  // Any button other than the left one pans.
  if (button != platform::MouseButton::Left) {
    panning_ = down;
    return;
  }
  // The press decides what the whole drag does: inside the timeline it scrubs, elsewhere it
  // orbits. A release makes both false.
  scrubbing_ = down && has_character_ && InTimeline(TimelineArea(size_.width, size_.height, window_.PixelScale()), x, y,
                                                           window_.PixelScale());
  orbiting_ = down && !scrubbing_;
  // A click alone already jumps to the place clicked, without waiting for a move.
  if (scrubbing_) Scrub(x);
}

void Viewer::MouseMove(int x, int y) {
  const int dx = x - mouse_x_, dy = y - mouse_y_;
  mouse_x_ = x;
  mouse_y_ = y;
  // The timeline is not tested again here, so a scrub goes on when the pointer slips above or
  // below the bar.
  if (scrubbing_) Scrub(x);
  if (orbiting_) Orbit(camera_, dx * kTurnPerPixel, dy * kTurnPerPixel);
  if (panning_) Pan(camera_, dx, dy, size_.height);
  // Keeps a redraw that is already due; a move without a drag must not cancel it.
  changed_ = changed_ || scrubbing_ || orbiting_ || panning_;
}

void Viewer::MouseWheel(int notches) {
  Zoom(camera_, notches);
  changed_ = true;
}

void Viewer::Scrub(int x) {
  const auto& anims = playback_.Shown().model.Anims;
  // The animation's number may be missing from the model, and its last frame is looked up next.
  if (!anims.Contains(playback_.Anim())) return;
  const std::int16_t last = anims[playback_.Anim()].LastFrame;
  changed_ = true;
  try {
    // The column becomes a frame and the frame a step: frame 10 is step 24. paused_ is left alone,
    // so a running animation carries on from the new place.
    playback_.GoTo(Playback::StepAtFrame(FrameAtColumn(TimelineArea(size_.width, size_.height, window_.PixelScale()), x, last)));
  } catch (const core::Error& error) {
    PlaybackFailed(error);
  }
}

void Viewer::Resize(int width, int height) {
  // The size is just noted here, and ApplyResize acts on it at the next frame, so several reports
  // in between cost one rebuild. The lower limit keeps a window shrunk to nothing from asking for
  // an empty surface.
  new_size_ = DisplaySize{std::clamp(width, 1, platform::kMaxSurfaceSide),
                          std::clamp(height, 1, platform::kMaxSurfaceSide)};
  changed_ = true;
}

}  // namespace marionette::tool
