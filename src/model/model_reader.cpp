#include "model/model_reader.h"

#include <limits>

#include "model/byte_reader.h"
#include "model/model_layout.h"

namespace marionette {
namespace {

// The reading side of the layout: every count is checked against the bytes
// left before anything is made for it.
class FileReading {
 public:
  explicit FileReading(ByteReader& in) : in_(in) {}

  template <class T>
  void Field(T& value) {
    value = in_.Read<T>();
  }
  void Text(std::string& text) { text = in_.ReadText(); }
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
    list.Redim(lower_bound, static_cast<std::size_t>(count));
    for (T& element : list) transfer_element(*this, element);
  }

 private:
  [[noreturn]] void Fail(std::size_t at, const std::string& reason) const { in_.Fail(at, reason); }

  ByteReader& in_;
};

}  // namespace

void ReadModelRecord(std::span<const std::uint8_t> bytes, const std::string& path,
                     ModelRecord& model) {
  ByteReader in(bytes, path);
  FileReading reading(in);
  TransferModel(reading, model);
}

}  // namespace marionette
