#pragma once
// What the viewer writes over the picture: the file, the animation, the
// time, speed, mode, triangles and frame rate, messages, the bones' labels
// and the timeline along the bottom, where a click or drag scrubs.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/character.h"
#include "platform/dx7/records.h"

namespace marionette::tool {

// What the overlay shows; it refers to the viewer's own texts, so drawing it
// copies nothing.
struct OverlayFacts {
  std::string_view file;
  std::int16_t anim = 0;
  std::string_view anim_label;
  float time = 0;  // the playback state's animation frame
  std::int16_t last_frame = 0;
  double speed = 1;
  bool paused = false;
  std::int16_t mode = 0;
  std::int64_t triangles = 0;
  double fps = 0;
  std::span<const std::string> messages, notices;  // errors and notices, one a line
  double scale = 1;  // the window's pixels per desktop pixel: text, lines and margins grow by it
};

// The timeline's rectangle in a picture of `width` x `height` at `scale`.
RECT TimelineArea(int width, int height, double scale);
bool InTimeline(const RECT& area, int x, int y, double scale);
// The animation frame, 1 to `last_frame`, under window column `x`.
double FrameAtColumn(const RECT& area, int x, std::int16_t last_frame);

// Writes the facts, the key help and the timeline into BackBuffer.
void DrawOverlay(const OverlayFacts& facts);
// Each bone's label of `character` at its joint, placed by `world_view_projection`.
void DrawBoneLabels(const D3DMATRIX& world_view_projection, const Character& character,
                    double scale);

}  // namespace marionette::tool
