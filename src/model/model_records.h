#pragma once
// The character model in memory, field for field as the character file
// stores it. Fields the program never reads are carried with their sizes so
// that the writer can reproduce a file.
#include <array>
#include <cstdint>
#include <string>

#include "core/indexed_list.h"
#include "platform/dx7/records.h"

namespace marionette {

using core::IndexedList;

struct MeshRecord {
  IndexedList<D3DLVERTEX> Vertices;
  IndexedList<std::int16_t> Indices;  // three vertex numbers per triangle, from element 0
  std::int16_t Unused16 = 0;
  std::array<std::uint8_t, 4> Unused4{};
};

struct SkeletonBone {
  D3DVECTOR Offset;   // from the parent's joint to this joint, unrotated
  D3DVECTOR Pivot;    // mesh translation after its scale, before the pose rotation
  D3DVECTOR BaseRot;  // degrees per axis
  D3DMATRIX UnusedMatrix1;
  std::int16_t Parent = 0;  // 0: hangs from the model's origin
  D3DMATRIX UnusedMatrix2;
  std::string Label;
  std::int16_t MeshIndex = 0;
  D3DMATRIX Transform;  // only _11, _22, _33 are used: the mesh's scale
};

struct Track {
  std::int16_t Unused16 = 0;
  IndexedList<D3DVECTOR> KeysA;          // never read
  IndexedList<D3DVECTOR> RotKeys;        // degrees per axis, by key number
  IndexedList<D3DVECTOR> KeysC;          // never read
  IndexedList<std::int16_t> FramesA;     // only its upper bound is taken
  IndexedList<std::int16_t> RotFrames;   // frame of each rotation key
  IndexedList<std::int16_t> FramesC;     // never read
};

struct Animation {
  std::string Label;
  std::int16_t LastFrame = 0;
  std::int16_t Unused16a = 0;
  IndexedList<Track> Tracks;  // one per bone number
  std::int16_t Unused16b = 0;
};

struct ModelRecord {
  IndexedList<MeshRecord> Meshes;
  std::int16_t Unused16a = 0;
  IndexedList<SkeletonBone> Bones;  // by bone number, 1 to BoneCount
  std::int16_t BoneCount = 0;
  IndexedList<Animation> Anims;     // by animation number
  std::int16_t Unused16b = 0;
};

// The two model slots, 0 and 1; the program loads slot 1.
extern IndexedList<ModelRecord> Models;

}  // namespace marionette
