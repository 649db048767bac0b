#include "model/model_reader.h"

#include <algorithm>
#include <limits>

#include "core/file_format.h"
#include "model/byte_reader.h"
#include "model/model_layout.h"

namespace marionette {
namespace {

// What the allocator takes per block beyond the bytes asked for, at most: its
// bookkeeping and its rounding.
constexpr std::uint64_t kBlockOverhead = 32;

// The reading side of the layout: every count is checked against the bytes
// and the memory left before anything is made for it.
class FileReading {
 public:
  FileReading(ByteReader& in, std::uint64_t memory)
      : in_(in), memory_allowed_(memory), memory_left_(memory) {}

  template <class T>
  void Field(T& value) {
    value = in_.Read<T>();
  }
  void Text(std::string& text) {
    const std::size_t text_at = in_.Offset();
    text = in_.ReadText();
    Spend(text_at, text.size());  // at most 32767 bytes, taken before they are counted
  }
  template <class T>
  void PlainList(IndexedList<T>& list) {
    List(list, sizeof(T), [](FileReading& io, T& element) { io.Field(element); });
  }
  template <class T, class TransferElement>
  void List(IndexedList<T>& list, std::size_t fewest_bytes, TransferElement transfer_element) {
    const std::size_t header_at = in_.Offset();
    const auto dimensions = in_.Read<std::int16_t>();
    if (dimensions == 0) {
      list.Erase();
      return;
    }
    if (dimensions != 1) Fail(header_at, "list has " + std::to_string(dimensions) + " dimensions");
    const auto count = in_.Read<std::int32_t>();
    const auto lower_bound = in_.Read<std::int32_t>();
    if (count < 0) Fail(header_at, "negative element count");
    if (std::int64_t{lower_bound} + count - 1 > std::numeric_limits<std::int32_t>::max()) {
      Fail(header_at, "list bounds beyond 32 bits");
    }
    if (static_cast<std::uint64_t>(count) * fewest_bytes > in_.Remaining()) {
      Fail(header_at, std::to_string(count) + " elements cannot fit in the " +
                          std::to_string(in_.Remaining()) + " bytes left");
    }
    Spend(header_at, static_cast<std::uint64_t>(count) * sizeof(T));
    list.Redim(lower_bound, static_cast<std::size_t>(count));
    for (T& element : list) transfer_element(*this, element);
  }

 private:
  // Counts a block of `bytes` against the memory left; none is taken for nothing.
  void Spend(std::size_t at, std::uint64_t bytes) {
    if (bytes == 0) return;
    const std::uint64_t block = bytes + kBlockOverhead;
    if (block > memory_left_) {
      Fail(at, "the record would take more than its " + std::to_string(memory_allowed_) +
                   " bytes of memory");
    }
    memory_left_ -= block;
  }
  [[noreturn]] void Fail(std::size_t at, const std::string& reason) const { in_.Fail(at, reason); }

  ByteReader& in_;
  const std::uint64_t memory_allowed_;
  std::uint64_t memory_left_;
};

}  // namespace

void ReadModelRecord(std::span<const std::uint8_t> bytes, const std::string& path,
                     ModelRecord& model) {
  // No character file begins as these formats do: its first list has 0 or 1 dimensions.
  if (const auto format = core::KnownFormat(bytes)) {
    throw core::FileError(path, std::string("not a character file (it is ") + *format + ")");
  }
  if (bytes.size() < kFewestModelBytes) {
    throw core::FileError(path, "not a character file: " + std::to_string(bytes.size()) +
                                    " bytes, fewer than the " + std::to_string(kFewestModelBytes) +
                                    " of an empty one");
  }
  ByteReader in(bytes, path);
  FileReading reading(in, std::min(kMemoryPerFileByte * bytes.size(), kMaxModelMemory));
  TransferModel(reading, model);
}

}  // namespace marionette
