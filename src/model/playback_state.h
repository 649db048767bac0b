#pragma once
// The moving part of a character: its animation, time and current pose.
#include <cstdint>

#include "core/indexed_list.h"
#include "platform/dx7/records.h"

namespace marionette {

struct PoseEntry {
  std::int16_t KeyA = 0;
  std::int16_t RotKey = 0;          // the rotation key the bone is coming from
  std::int16_t Unused16a = 0;
  std::int16_t KeyCountA = 0;
  std::int16_t RotKeyCount = 0;     // rotation keys of the track, numbered from 1
  D3DVECTOR Pos;                    // joint position in model space
  D3DVECTOR Rot;                    // accumulated rotation, degrees
  std::int16_t Unused16b = 0;
  std::int16_t NextRotFrame = 0;    // frame of the key ahead; 1 marks the wrap to key 1
};

struct PlaybackState {
  core::IndexedList<PoseEntry> Pose;  // 0 to BoneCount; entry 0 is every root's parent
  float Time = 0;                     // animation frames
  std::int16_t Anim = 0;
  std::int16_t Model = 0;
  core::IndexedList<std::uint8_t> BoneFlags;  // booleans, sized with Pose, never used
  std::int16_t Looping = 0;           // 1: restart after the last frame
  bool Playing = false;
};

// The two playback slots, 0 and 1; the program uses slot 1.
extern core::IndexedList<PlaybackState> PlayStates;

}  // namespace marionette
