/*
 * Runs the viewer: loads figures, advances playback by real time, and draws and presents frames.
 * The window's handlers change the camera, the playback and a few flags; Run's loop then draws if
 * changed_ is set or the animation plays, and otherwise sleeps until an event. Open replaces the
 * shown figure once the new one has passed its checks. Playback and drawing errors end in
 * PlaybackFailed, which pauses and leaves a notice, so the window stays usable.
 */
#include "view/viewer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/errors.h"
#include "graphics/display_objects.h"
#include "model/split_tex_coords.h"
#include "platform/dx7/constants.h"
#include "platform/dx7/surface.h"
#include "platform/gdi/png.h"
#include "platform/window/executable_folder.h"
#include "shell/character_check.h"
#include "shell/program_folder.h"
#include "shell/scene.h"
#include "view/figure_file.h"
#include "view/overlay.h"

namespace marionette::tool {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kLongestFrameSeconds = 0.25;  // a stall does not jump the animation ahead

std::string PictureFolderOf(const std::string& file, const std::string& dir) {
  if (!dir.empty()) return dir;
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  // A bare file name has no parent path. The folder is later joined as folder + "/" + name, so an
  // empty one would point at the root instead of the current folder.
  return folder.empty() ? "." : folder.string();
}

// A glTF figure brings its body pictures; the ground's is the demo's.
std::string GroundFolder(const std::string& dir) {
  return dir.empty() ? ProgramFolder(platform::ExecutableFolder()) : dir;
}

// The first "marionette-view-N.png" not yet in the current folder.
std::filesystem::path NewPictureName() {
  for (int n = 1;; ++n) {
    const std::filesystem::path path =
        std::filesystem::current_path() / ("marionette-view-" + std::to_string(n) + ".png");
    if (!std::filesystem::exists(path)) return path;
  }
}

}  // namespace

Viewer::Viewer(platform::Window& window, const ViewerOptions& options)
    : window_(window), options_(options), size_(options.size) {
  platform::WindowHandlers handlers;
  // The handlers capture `this`, so the viewer must stay at its address for as long as the window
  // may call them.
  handlers.KeyDown = [this](std::int16_t code, std::int16_t shift) { KeyDown(code, shift); };
  handlers.KeyPress = [this](std::int16_t code) { KeyPress(code); };
  handlers.MouseButtonChange = [this](platform::MouseButton button, bool down, int x, int y) {
    MouseButton(button, down, x, y);
  };
  handlers.MouseMove = [this](int x, int y) { MouseMove(x, y); };
  handlers.MouseWheel = [this](int notches) { MouseWheel(notches); };
  handlers.Resize = [this](int width, int height) { Resize(width, height); };
  handlers.FileDrop = [this](const std::string& path) { Open(path); };
  handlers.Repaint = [this] { changed_ = true; };
  window_.SetHandlers(std::move(handlers));
  // The display comes before the file: Open makes textures, which need it.
  scene_.Open(&window_, size_);
  Open(options_.file);
}

void Viewer::Open(const std::string& file) {
  changed_ = true;
  FigureFile figure;
  std::vector<std::string> problems;
  try {
    // All that can reject the file works on the local `figure`, so a failure leaves the shown
    // character, its pictures and its playback untouched.
    figure = ReadFigure(file);
    problems = FindProblems(figure.character.model);
    if (problems.empty()) {
      // Runs after the check has found no problems, because it indexes into the model's meshes. An
      // error it throws still counts as a reason to refuse the file.
      for (const std::int16_t mesh : kSplitMeshes) SplitTexCoords(figure.character.model, mesh);
    }
  } catch (const core::Error& error) {
    problems = {error.what()};
  }
  if (!problems.empty()) {
    load_messages_ = {"cannot show " + file + ":"};
    load_messages_.insert(load_messages_.end(), problems.begin(), problems.end());
    return;
  }
  figure.character.render_mode = playback_.Shown().render_mode;  // the mode stays from file to file
  playback_.Show(std::move(figure.character));
  shown_file_ = file;
  has_character_ = true;
  load_messages_ = std::move(figure.warnings);
  const std::vector<std::string> missing =
      figure.pictures ? scene_.UsePictures(*figure.pictures, GroundFolder(options_.dir))
                      : scene_.LoadPictures(PictureFolderOf(file, options_.dir));
  load_messages_.insert(load_messages_.end(), missing.begin(), missing.end());
  const auto& anims = playback_.Shown().model.Anims;
  // The animation starts before the camera is placed, so the bounds are those of its first pose. A
  // number the file lacks falls back to kPlayedAnimation.
  StartAnimation(anims.Contains(options_.anim) ? options_.anim : kPlayedAnimation);
  try {
    camera_ = StartingCamera(FigureBounds(playback_.Shown()), Aspect());
  } catch (const core::Error& error) {
    PlaybackFailed(error);
  }
}

void Viewer::StartAnimation(std::int16_t anim) {
  changed_ = true;
  // Old notices go, but paused_ stays as it is: after a failure has paused playback, a new
  // animation waits at its start until P is pressed.
  notices_.clear();
  try {
    playback_.Start(anim);
  } catch (const core::Error& error) {
    PlaybackFailed(error);
  }
}

void Viewer::NextAnimation(int direction) {
  const auto& anims = playback_.Shown().model.Anims;
  if (!has_character_ || anims.Empty()) return;
  // Wraps at both ends: with animations 1 to 5, going on from 5 gives 6 and so 1, and going back
  // from 1 gives 0 and so 5. The wider type keeps the sum from overflowing before the test.
  std::int64_t next = playback_.Anim() + direction;
  if (next > anims.UpperBound()) next = anims.LowerBound();
  if (next < anims.LowerBound()) next = anims.UpperBound();
  StartAnimation(static_cast<std::int16_t>(next));
}

void Viewer::PlaybackFailed(const std::exception& error) {
  // Without the pause the loop would run the same failing step again in the next round.
  paused_ = true;
  changed_ = true;
  notices_ = {std::string("stopped: ") + error.what()};
}

int Viewer::Run() {
  // Reset here so that the time spent loading in the constructor is not played.
  last_advance_ = rate_start_ = Clock::now();
  while (!quit_) {
    if (changed_ || !paused_) {
      DrawFrame();
      window_.DoEvents();
    } else {
      window_.WaitEvents();
      // Time asleep is not play time. Without this, the key that ends a pause would also jump the
      // animation ahead by up to the frame limit.
      last_advance_ = Clock::now();
    }
    AdvancePlayback();
  }
  return 0;
}

void Viewer::AdvancePlayback() {
  const Clock::time_point now = Clock::now();
  // A stall of 2 s counts as 0.25 s, which is 15 steps at normal speed.
  const double seconds =
      std::min(std::chrono::duration<double>(now - last_advance_).count(), kLongestFrameSeconds);
  last_advance_ = now;
  if (paused_ || !has_character_) return;
  try {
    playback_.Play(seconds, std::ldexp(1.0, speed_exponent_));
  } catch (const core::Error& error) {
    PlaybackFailed(error);
  }
}

void Viewer::DrawFrame() {
  // Comes first, since the projection and the overlay below depend on the final size.
  ApplyResize();
  const D3DMATRIX view = ViewMatrixOf(camera_);
  const D3DMATRIX projection = ProjectionFor(size_.width, size_.height);
  try {
    triangles_ = scene_.Draw(view, projection, has_character_ ? &playback_.Shown() : nullptr);
  } catch (const core::Error& error) {
    PlaybackFailed(error);
  }
  OverlayFacts facts;
  facts.file = has_character_ ? std::string_view(shown_file_) : std::string_view("(no character)");
  const Character& shown = playback_.Shown();
  const auto& anims = shown.model.Anims;
  if (has_character_ && anims.Contains(playback_.Anim())) {
    facts.anim = playback_.Anim();
    facts.anim_label = anims[playback_.Anim()].Label;
    facts.last_frame = anims[playback_.Anim()].LastFrame;
    facts.time = shown.state.Time;
  }
  facts.speed = std::ldexp(1.0, speed_exponent_);
  facts.paused = paused_;
  facts.mode = shown.render_mode;
  facts.triangles = triangles_;
  facts.fps = fps_;
  facts.messages = load_messages_;
  facts.notices = notices_;
  facts.scale = window_.PixelScale();
  DrawOverlay(facts);
  // Labels belong to the modes that show the skeleton, so in solid mode the switch has no visible
  // effect.
  if (labels_ && shown.render_mode != 0 && has_character_) {
    D3DMATRIX world_view, world_view_projection;
    DxRoot().MatrixMultiply(world_view, CharacterWorld(), view);
    DxRoot().MatrixMultiply(world_view_projection, world_view, projection);
    DrawBoneLabels(world_view_projection, shown, facts.scale);
  }
  Primary->Flip(nullptr, DDFLIP_WAIT);
  // Cleared at the end because a drawing error above sets it again; the error's notice is already
  // in this frame's overlay.
  changed_ = false;
  ++frames_in_rate_;
  const double elapsed = std::chrono::duration<double>(Clock::now() - rate_start_).count();
  // The rate is an average over at least a second: 90 frames in 1.5 s show as 60.
  if (elapsed >= 1) {
    fps_ = frames_in_rate_ / elapsed;
    frames_in_rate_ = 0;
    rate_start_ = Clock::now();
  }
}

void Viewer::ApplyResize() {
  if (!new_size_) return;
  // A report of the size already in use is dropped without rebuilding the surfaces and the device.
  if (new_size_->width != size_.width || new_size_->height != size_.height) {
    size_ = *new_size_;
    ResizeViewerDisplay(size_);
  }
  new_size_.reset();
}

void Viewer::WritePicture() {
  try {
    const std::filesystem::path path = NewPictureName();
    // Reads the primary surface, so the picture is the last presented frame with its overlay.
    platform::WritePng(path.string(), Primary->Pixels());
    notices_ = {"F12: wrote " + path.string()};
  } catch (const std::exception& error) {
    notices_ = {std::string("F12: ") + error.what()};
  }
}

std::vector<std::string> Viewer::Messages() const {
  std::vector<std::string> lines = load_messages_;
  lines.insert(lines.end(), notices_.begin(), notices_.end());
  return lines;
}

// The lower limit of 1 avoids a division by zero.
double Viewer::Aspect() const { return double(size_.width) / std::max(size_.height, 1); }

}  // namespace marionette::tool
