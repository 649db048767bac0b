#include "view/overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/numbers.h"
#include "graphics/display_objects.h"
#include "model/model_records.h"
#include "model/playback_state.h"
#include "platform/dx7/surface.h"
#include "view/orbit_camera.h"

namespace marionette::tool {
namespace {

// Text colours as Windows colour values (0x00BBGGRR); fills in RGB565.
constexpr std::int32_t kShadowColour = 0, kTextColour = 0x00F0F0F0, kMessageColour = 0x0040B0FF, kLabelColour = 0x0000FFFF;
constexpr std::uint32_t kTrackColour = 0x4208, kPlayedColour = 0x3D7F, kMarkerColour = 0xFFFF;
constexpr int kLineHeight = 16, kMargin = 8, kTimelineHeight = 10;

constexpr const char* kModeNames[] = {"solid", "wireframe + skeleton", "skeleton"};
constexpr const char* kKeyHelp[] = {
    "drag: orbit   right/middle drag: pan   wheel, PgUp/PgDn: zoom   arrows: orbit   R reset   F frame",
    "P pause   . , step   + - speed   Tab animation   Home restart   Space mode   L labels   F12 picture"};

// Text with a dark shadow, readable on the ground and the sky alike.
void Write(int x, int y, std::string_view text, std::int32_t colour) {
  BackBuffer->SetForeColor(kShadowColour);
  BackBuffer->DrawText(x + 1, y + 1, text, false);
  BackBuffer->SetForeColor(colour);
  BackBuffer->DrawText(x, y, text, false);
}

void Line(int row, std::string_view text, std::int32_t colour = kTextColour) {
  Write(kMargin, kMargin + row * kLineHeight, text, colour);
}

void DrawTimeline(const OverlayFacts& facts) {
  const RECT area = TimelineArea(BackBuffer->Width(), BackBuffer->Height());
  if (area.right <= area.left) return;
  BackBuffer->BltColorFill(area, kTrackColour);
  const double span = std::max(1, facts.last_frame - 1);
  const double share = std::clamp((double{facts.time} - 1) / span, 0.0, 1.0);
  const int marker = area.left + static_cast<int>(std::lround(share * (area.right - area.left - 2)));
  BackBuffer->BltColorFill(RECT{area.left, area.top, marker, area.bottom}, kPlayedColour);
  BackBuffer->BltColorFill(RECT{marker, area.top - 3, marker + 2, area.bottom + 3}, kMarkerColour);
}

}  // namespace

RECT TimelineArea(int width, int height) {
  const int bottom = std::max(4, height - kMargin);
  return RECT{std::min(kMargin, width), std::max(3, bottom - kTimelineHeight),
              std::max(std::min(kMargin, width), width - kMargin), std::min(bottom, height - 3)};
}

bool InTimeline(const RECT& area, int x, int y) {
  constexpr int kReach = 6;  // the bar is thin: a click near it counts
  return x >= area.left && x < area.right && y >= area.top - kReach && y < area.bottom + kReach;
}

double FrameAtColumn(const RECT& area, int x, std::int16_t last_frame) {
  const double share = std::clamp(double(x - area.left) / std::max(1L, long(area.right - area.left - 1)), 0.0, 1.0);
  return 1 + share * std::max(0, last_frame - 1);
}

void DrawOverlay(const OverlayFacts& facts) {
  char text[512];
  Line(0, facts.file);
  std::snprintf(text, sizeof text, "animation %d: %.*s", facts.anim,
                static_cast<int>(std::min<std::size_t>(facts.anim_label.size(), 256)), facts.anim_label.data());
  Line(1, text);
  std::snprintf(text, sizeof text, "frame %.1f / %d   speed %gx%s", double{facts.time}, facts.last_frame,
                facts.speed, facts.paused ? "   paused" : "");
  Line(2, text);
  std::snprintf(text, sizeof text, "mode %d %s   triangles %lld   FPS %.0f", facts.mode,
                kModeNames[std::clamp<int>(facts.mode, 0, 2)], static_cast<long long>(facts.triangles),
                facts.fps);
  Line(3, text);
  int row = 4;
  for (const auto& lines : {facts.messages, facts.notices}) {
    for (const std::string& line : lines) Line(row++, line, kMessageColour);
  }
  const RECT area = TimelineArea(BackBuffer->Width(), BackBuffer->Height());
  Write(kMargin, area.top - 2 * kLineHeight - 4, kKeyHelp[0], kTextColour);
  Write(kMargin, area.top - kLineHeight - 4, kKeyHelp[1], kTextColour);
  DrawTimeline(facts);
}

void DrawBoneLabels(const D3DMATRIX& world_view_projection, const Character& character) {
  const ModelRecord& model = character.model;
  const PlaybackState& state = character.state;
  for (const std::int16_t number : core::Numbers16(1, model.BoneCount)) {
    float x = 0, y = 0;
    if (!ProjectToScreen(world_view_projection, state.Pose[number].Pos, BackBuffer->Width(),
                         BackBuffer->Height(), x, y)) {
      continue;
    }
    if (x < -1e6f || x > 1e6f || y < -1e6f || y > 1e6f) continue;
    Write(static_cast<int>(x) + 4, static_cast<int>(y) - 6, model.Bones[number].Label, kLabelColour);
  }
}

}  // namespace marionette::tool
