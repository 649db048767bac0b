#include "model/model_writer.h"

#include <cstring>
#include <fstream>

#include "core/checked.h"

namespace marionette {
namespace {

class ByteWriter {
 public:
  template <class T>
  void Write(const T& value) {
    const auto at = bytes_.size();
    bytes_.resize(at + sizeof(T));
    std::memcpy(bytes_.data() + at, &value, sizeof(T));
  }
  void WriteText(const std::string& text) {
    Write(core::ToInt16(static_cast<std::int64_t>(text.size())));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
  }
  // An empty list is written with no dimensions; any other with one.
  template <class T, class WriteElement>
  void WriteList(const IndexedList<T>& list, WriteElement write_element) {
    if (list.Empty()) {
      Write(std::int16_t{0});
      return;
    }
    Write(std::int16_t{1});
    Write(core::ToInt32(static_cast<std::int64_t>(list.Count())));
    Write(core::ToInt32(list.LowerBound()));
    for (const T& element : list) write_element(*this, element);
  }
  template <class T>
  void WritePlainList(const IndexedList<T>& list) {
    WriteList(list, [](ByteWriter& w, const T& element) { w.Write(element); });
  }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

void WriteMesh(ByteWriter& out, const MeshRecord& mesh) {
  out.WritePlainList(mesh.Vertices);
  out.WritePlainList(mesh.Indices);
  out.Write(mesh.Unused16);
  out.Write(mesh.Unused4);
}

void WriteBone(ByteWriter& out, const SkeletonBone& bone) {
  out.Write(bone.Offset);
  out.Write(bone.Pivot);
  out.Write(bone.BaseRot);
  out.Write(bone.UnusedMatrix1);
  out.Write(bone.Parent);
  out.Write(bone.UnusedMatrix2);
  out.WriteText(bone.Label);
  out.Write(bone.MeshIndex);
  out.Write(bone.Transform);
}

void WriteTrack(ByteWriter& out, const Track& track) {
  out.Write(track.Unused16);
  out.WritePlainList(track.KeysA);
  out.WritePlainList(track.RotKeys);
  out.WritePlainList(track.KeysC);
  out.WritePlainList(track.FramesA);
  out.WritePlainList(track.RotFrames);
  out.WritePlainList(track.FramesC);
}

void WriteAnimation(ByteWriter& out, const Animation& animation) {
  out.WriteText(animation.Label);
  out.Write(animation.LastFrame);
  out.Write(animation.Unused16a);
  out.WriteList(animation.Tracks, WriteTrack);
  out.Write(animation.Unused16b);
}

}  // namespace

std::vector<std::uint8_t> SerializeModel(const ModelRecord& model) {
  ByteWriter out;
  out.WriteList(model.Meshes, WriteMesh);
  out.Write(model.Unused16a);
  out.WriteList(model.Bones, WriteBone);
  out.Write(model.BoneCount);
  out.WriteList(model.Anims, WriteAnimation);
  out.Write(model.Unused16b);
  return out.Take();
}

void WriteModelFile(const ModelRecord& model, const std::string& path) {
  const auto bytes = SerializeModel(model);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw core::FileError(path, "cannot be written");
}

}  // namespace marionette
