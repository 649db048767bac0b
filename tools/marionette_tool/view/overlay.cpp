/*
 * Draws the viewer's text, timeline and bone labels into the shared BackBuffer. DrawOverlay sets
 * the text size, writes the facts and messages down from the top, then the key help and the
 * timeline at the bottom. TimelineArea computes the bar's rectangle; InTimeline and FrameAtColumn
 * take such a rectangle to turn a pointer position back into an animation frame. Sizes are written
 * in desktop pixels and pass through Scaled. DrawBoneLabels sets no text size itself.
 */
#include "view/overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/numbers.h"
#include "graphics/display_objects.h"
#include "model/model_records.h"
#include "model/playback_state.h"
#include "platform/dx7/surface.h"
#include "platform/gdi/text.h"
#include "view/orbit_camera.h"

namespace marionette::tool {
namespace {

// Text colours as Windows colour values (0x00BBGGRR); fills in RGB565.
constexpr std::int32_t kShadowColour = 0, kTextColour = 0x00F0F0F0, kMessageColour = 0x0040B0FF, kLabelColour = 0x0000FFFF;
// In RGB565, 0x4208 is red 8, green 16, blue 8, a dark grey; 0x3D7F is 7, 43, 31, a light blue.
constexpr std::uint32_t kTrackColour = 0x4208, kPlayedColour = 0x3D7F, kMarkerColour = 0xFFFF;
// In the desktop's pixels: at a window's pixel scale of 2, twice as many.
constexpr int kLineHeight = 16, kMargin = 8, kTimelineHeight = 10, kMarkerOverhang = 3;

// Indexed by the mode, which DrawOverlay clamps to 0 to 2; another mode needs a name here and a
// wider clamp there.
constexpr const char* kModeNames[] = {"solid", "wireframe + skeleton", "skeleton"};
constexpr const char* kKeyHelp[] = {
    "drag: orbit   right/middle drag: pan   wheel, PgUp/PgDn: zoom   arrows: orbit   R reset   F frame",
    "P pause   . , step   + - speed   Tab animation   Home restart   Space mode   L labels   F12 picture"};

int Scaled(int desktop_pixels, double scale) {
  // Never below 1, so a thin shadow or marker does not vanish at a small scale. 3 at scale 1.5 is
  // 4.5, which rounds to 5.
  return std::max(1, static_cast<int>(std::lround(desktop_pixels * scale)));
}

// Text with a dark shadow, readable on the ground and the sky alike.
void Write(int x, int y, std::string_view text, std::int32_t colour, double scale) {
  const int shadow = Scaled(1, scale);
  BackBuffer->SetForeColor(kShadowColour);
  // The shadow goes first so that the text covers it where they overlap.
  BackBuffer->DrawText(x + shadow, y + shadow, text, false);
  BackBuffer->SetForeColor(colour);
  BackBuffer->DrawText(x, y, text, false);
}

void Line(int row, std::string_view text, double scale, std::int32_t colour = kTextColour) {
  // The whole offset is scaled at once, so rounding does not add up from row to row. Row 4 at
  // scale 1 starts at 8 + 4 * 16 = 72.
  Write(Scaled(kMargin, scale), Scaled(kMargin + row * kLineHeight, scale), text, colour, scale);
}

void DrawTimeline(const OverlayFacts& facts) {
  const RECT area = TimelineArea(BackBuffer->Width(), BackBuffer->Height(), facts.scale);
  // A window no wider than its two margins has no bar to draw.
  if (area.right <= area.left) return;
  BackBuffer->BltColorFill(area, kTrackColour);
  // At least 1, so an animation of one frame or none does not divide by zero.
  const double span = std::max(1, facts.last_frame - 1);
  // Frames count from 1: frame 11 of 41 is 10 / 40, a share of 0.25.
  const double share = std::clamp((double{facts.time} - 1) / span, 0.0, 1.0);
  // The 2 leaves room at the right end for the marker, which is 2 pixels wide at scale 1. A bar
  // from 8 to 210 with share 0.25 puts the marker at 58.
  const int marker = area.left + static_cast<int>(std::lround(share * (area.right - area.left - 2)));
  BackBuffer->BltColorFill(RECT{area.left, area.top, marker, area.bottom}, kPlayedColour);
  const int overhang = Scaled(kMarkerOverhang, facts.scale);
  BackBuffer->BltColorFill(
      RECT{marker, area.top - overhang, marker + Scaled(2, facts.scale), area.bottom + overhang},
      kMarkerColour);
}

}  // namespace

RECT TimelineArea(int width, int height, double scale) {
  // At scale 1, a 640 x 480 picture gives left 8, top 462, right 632 and bottom 472. The min and
  // max calls keep left from passing right in a window narrower than its margins.
  const int margin = Scaled(kMargin, scale);
  const int bottom = std::max(4, height - margin);
  return RECT{std::min(margin, width), std::max(3, bottom - Scaled(kTimelineHeight, scale)),
              std::max(std::min(margin, width), width - margin), std::min(bottom, height - 3)};
}

bool InTimeline(const RECT& area, int x, int y, double scale) {
  const int reach = Scaled(6, scale);  // the bar is thin: a click near it counts
  // The reach is added only above and below. For a bar from 462 to 472 at scale 1, rows 456 to 477
  // count.
  return x >= area.left && x < area.right && y >= area.top - reach && y < area.bottom + reach;
}

double FrameAtColumn(const RECT& area, int x, std::int16_t last_frame) {
  // Dividing by the width less 1 lets the last column reach the last frame: in a bar from 8 to
  // 632, column 8 gives share 0 and column 631 gives 1. The clamp holds a drag beyond either end
  // at that end.
  const double share = std::clamp(double(x - area.left) / std::max(1L, long(area.right - area.left - 1)), 0.0, 1.0);
  // A last_frame of 0 or 1 gives frame 1 for every column.
  return 1 + share * std::max(0, last_frame - 1);
}

void DrawOverlay(const OverlayFacts& facts) {
  const double scale = facts.scale;
  BackBuffer->SetTextPixelSize(Scaled(platform::kTextPixelSize, scale));
  char text[512];
  Line(0, facts.file, scale);
  // The label is a string_view, which need not end in a zero, so its length is passed along; the
  // cap of 256 keeps the line within the buffer.
  std::snprintf(text, sizeof text, "animation %d: %.*s", facts.anim,
                static_cast<int>(std::min<std::size_t>(facts.anim_label.size(), 256)), facts.anim_label.data());
  Line(1, text, scale);
  std::snprintf(text, sizeof text, "frame %.1f / %d   speed %gx%s", double{facts.time}, facts.last_frame,
                facts.speed, facts.paused ? "   paused" : "");
  Line(2, text, scale);
  // The number is printed as it stands; only the index into the names is clamped.
  std::snprintf(text, sizeof text, "mode %d %s   triangles %lld   FPS %.0f", facts.mode,
                kModeNames[std::clamp<int>(facts.mode, 0, 2)], static_cast<long long>(facts.triangles),
                facts.fps);
  Line(3, text, scale);
  int row = 4;
  // Notices follow the messages without a gap, as both loops advance the same row.
  for (const auto& lines : {facts.messages, facts.notices}) {
    for (const std::string& line : lines) Line(row++, line, scale, kMessageColour);
  }
  const RECT area = TimelineArea(BackBuffer->Width(), BackBuffer->Height(), scale);
  const int margin = Scaled(kMargin, scale);
  // The help sits above the bar: with its top at 462 and scale 1, the two lines start at 426 and
  // 442.
  Write(margin, area.top - Scaled(2 * kLineHeight + 4, scale), kKeyHelp[0], kTextColour, scale);
  Write(margin, area.top - Scaled(kLineHeight + 4, scale), kKeyHelp[1], kTextColour, scale);
  DrawTimeline(facts);
}

void DrawBoneLabels(const D3DMATRIX& world_view_projection, const Character& character,
                    double scale) {
  const ModelRecord& model = character.model;
  const PlaybackState& state = character.state;
  for (const std::int16_t number : core::Numbers16(1, model.BoneCount)) {
    float x = 0, y = 0;
    if (!ProjectToScreen(world_view_projection, state.Pose[number].Pos, BackBuffer->Width(),
                         BackBuffer->Height(), x, y)) {
      continue;
    }
    // Converting a float that an int cannot hold is undefined, so points projected far outside the
    // window are dropped before the casts below.
    if (x < -1e6f || x > 1e6f || y < -1e6f || y > 1e6f) continue;
    Write(static_cast<int>(x) + Scaled(4, scale), static_cast<int>(y) - Scaled(6, scale),
          model.Bones[number].Label, kLabelColour, scale);
  }
}

}  // namespace marionette::tool
