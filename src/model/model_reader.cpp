#include "model/model_reader.h"

#include <limits>

#include "model/byte_reader.h"

namespace marionette {
namespace {

// The fewest bytes an element of each kind takes in the file: the bound that
// keeps a huge element count from allocating beyond the file's size.
constexpr std::size_t kMinMeshBytes = 2 + 2 + 2 + 4;
constexpr std::size_t kMinBoneBytes = 234;
constexpr std::size_t kMinAnimationBytes = 2 + 2 + 2 + 2 + 2;
constexpr std::size_t kMinTrackBytes = 2 + 6 * 2;

template <class T, class ReadElement>
void ReadList(ByteReader& in, IndexedList<T>& list, std::size_t min_element_bytes,
              ReadElement read_element) {
  const std::size_t header_at = in.Offset();
  const auto dimensions = in.Read<std::int16_t>();
  if (dimensions == 0) {
    list.Erase();
    return;
  }
  if (dimensions != 1) in.Fail(header_at, "list has " + std::to_string(dimensions) + " dimensions");
  const auto count = in.Read<std::int32_t>();
  const auto lower_bound = in.Read<std::int32_t>();
  if (count < 0) in.Fail(header_at, "negative element count");
  if (std::int64_t{lower_bound} + count - 1 > std::numeric_limits<std::int32_t>::max()) {
    in.Fail(header_at, "list bounds beyond 32 bits");
  }
  if (static_cast<std::uint64_t>(count) * min_element_bytes > in.Remaining()) {
    in.Fail(header_at, std::to_string(count) + " elements cannot fit in the " +
                           std::to_string(in.Remaining()) + " bytes left");
  }
  list.Redim(lower_bound, static_cast<std::size_t>(count));
  for (T& element : list) read_element(in, element);
}

template <class T>
void ReadPlainList(ByteReader& in, IndexedList<T>& list) {
  ReadList(in, list, sizeof(T), [](ByteReader& r, T& element) { r.ReadInto(element); });
}

void ReadMesh(ByteReader& in, MeshRecord& mesh) {
  ReadPlainList(in, mesh.Vertices);
  ReadPlainList(in, mesh.Indices);
  in.ReadInto(mesh.Unused16);
  in.ReadInto(mesh.Unused4);
}

void ReadBone(ByteReader& in, SkeletonBone& bone) {
  in.ReadInto(bone.Offset);
  in.ReadInto(bone.Pivot);
  in.ReadInto(bone.BaseRot);
  in.ReadInto(bone.UnusedMatrix1);
  in.ReadInto(bone.Parent);
  in.ReadInto(bone.UnusedMatrix2);
  bone.Label = in.ReadText();
  in.ReadInto(bone.MeshIndex);
  in.ReadInto(bone.Transform);
}

void ReadTrack(ByteReader& in, Track& track) {
  in.ReadInto(track.Unused16);
  ReadPlainList(in, track.KeysA);
  ReadPlainList(in, track.RotKeys);
  ReadPlainList(in, track.KeysC);
  ReadPlainList(in, track.FramesA);
  ReadPlainList(in, track.RotFrames);
  ReadPlainList(in, track.FramesC);
}

void ReadAnimation(ByteReader& in, Animation& animation) {
  animation.Label = in.ReadText();
  in.ReadInto(animation.LastFrame);
  in.ReadInto(animation.Unused16a);
  ReadList(in, animation.Tracks, kMinTrackBytes, ReadTrack);
  in.ReadInto(animation.Unused16b);
}

}  // namespace

void ReadModelRecord(std::span<const std::uint8_t> bytes, const std::string& path,
                     ModelRecord& model) {
  ByteReader in(bytes, path);
  ReadList(in, model.Meshes, kMinMeshBytes, ReadMesh);
  in.ReadInto(model.Unused16a);
  ReadList(in, model.Bones, kMinBoneBytes, ReadBone);
  in.ReadInto(model.BoneCount);
  ReadList(in, model.Anims, kMinAnimationBytes, ReadAnimation);
  in.ReadInto(model.Unused16b);
}

}  // namespace marionette
