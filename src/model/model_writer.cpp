/*
 * Turns a ModelRecord into character file bytes and writes them to disk. TransferModel walks the
 * record in the same field order the reader uses, while FileWriting appends each piece to one
 * growing buffer. WriteModelFile serializes everything before it opens the path, so a failure
 * during serialization leaves an existing file untouched.
 */
#include "model/model_writer.h"

#include <cstring>
#include <fstream>

#include "core/checked.h"
#include "core/write_failure.h"
#include "model/model_layout.h"

namespace marionette {
namespace {

// The writing side of the layout: an empty list is written with no
// dimensions, any other with one.
class FileWriting {
 public:
  template <class T>
  void Field(const T& value) {
    // An offset is kept, not a pointer, because resize may move the buffer.
    const auto at = bytes_.size();
    bytes_.resize(at + sizeof(T));
    std::memcpy(bytes_.data() + at, &value, sizeof(T));
  }
  void Text(const std::string& text) {
    // The length prefix is 16 bits wide, which limits a text to 32767 bytes. "abc" takes five
    // bytes: two for the length, three for the characters.
    Field(core::ToInt16(static_cast<std::int64_t>(text.size())));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
  }
  template <class T>
  void PlainList(const IndexedList<T>& list) {
    List(list, sizeof(T), [](FileWriting& io, const T& element) { io.Field(element); });
  }
  template <class T, class TransferElement>
  void List(const IndexedList<T>& list, std::size_t /*fewest_bytes*/,
            TransferElement transfer_element) {
    // An empty list shrinks to two bytes, and its lower bound is not stored.
    if (list.Empty()) {
      Field(std::int16_t{0});
      return;
    }
    // The header is 2 + 4 + 4 bytes, count before lower bound as the reader expects, so three
    // 16-bit elements take 16 bytes in all.
    Field(std::int16_t{1});
    Field(core::ToInt32(static_cast<std::int64_t>(list.Count())));
    Field(core::ToInt32(list.LowerBound()));
    for (const T& element : list) transfer_element(*this, element);
  }
  // This moves the buffer out, so it must be the last call on the object.
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::vector<std::uint8_t> SerializeModel(const ModelRecord& model) {
  FileWriting writing;
  TransferModel(writing, model);
  return writing.Take();
}

void WriteModelFile(const ModelRecord& model, const std::string& path) {
  const auto bytes = SerializeModel(model);
  core::WriteOrFail(
      path,
      [&] {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Closing flushes buffered bytes, so a late write error shows in the stream state tested
        // next.
        file.close();
        return file ? 0 : 1;
      },
      [] { return "the write failed"; });
}

}  // namespace marionette
