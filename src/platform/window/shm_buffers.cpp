/*
 * Keeps the shared-memory pictures of a Wayland window and tracks which of them may be drawn on. A
 * frame goes through Choose, drawing, Drawn and HandOver in that order, all working on the buffer
 * Choose left in chosen_. The compositor's release event, delivered to kListener, makes a buffer
 * free again.
 */
#include "platform/window/shm_buffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/checked.h"
#include "core/errors.h"

namespace platform {
namespace {

constexpr int kBytesPerPixel = 4;

[[noreturn]] void RaiseSystemError(const char* operation) {
  throw core::PlatformError(operation, std::strerror(errno));
}

// Memory the compositor can map too: an anonymous file, closed again once the
// pool holds it.
class SharedFile {
 public:
  explicit SharedFile(std::size_t bytes) : fd_(memfd_create("marionette-window", MFD_CLOEXEC)) {
    if (fd_ < 0) RaiseSystemError("memfd_create");
    if (ftruncate(fd_, static_cast<off_t>(bytes)) < 0) {
      // The destructor does not run for a constructor that throws, so the descriptor is closed
      // here.
      close(fd_);
      RaiseSystemError("ftruncate");
    }
  }
  ~SharedFile() { close(fd_); }
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

const wl_buffer_listener ShmBuffers::kListener = {
    .release = [](void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; },
};

ShmBuffers::ShmBuffers(wl_shm* shm, int width, int height)
    : width_(width),
      height_(height),
      pitch_(core::ToInt32(std::int64_t{width} * kBytesPerPixel)),
      bytes_(static_cast<std::size_t>(pitch_) * static_cast<std::size_t>(height)) {
  // One pool holds the buffers back to back. At 1920x1080 the pitch is 7680 bytes, a buffer
  // 8294400 and the pool 16588800, with the second buffer at offset 8294400.
  const std::int32_t pool_bytes = core::ToInt32(static_cast<std::int64_t>(bytes_) * kCount);
  const SharedFile file(static_cast<std::size_t>(pool_bytes));
  memory_ = mmap(nullptr, bytes_ * kCount, PROT_READ | PROT_WRITE, MAP_SHARED, file.Fd(), 0);
  if (memory_ == MAP_FAILED) {
    memory_ = nullptr;
    RaiseSystemError("mmap");
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, file.Fd(), pool_bytes);
  for (int i = 0; i < kCount; ++i) {
    Buffer& buffer = buffers_[static_cast<std::size_t>(i)];
    const std::size_t offset = bytes_ * static_cast<std::size_t>(i);
    buffer.buffer = wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(offset), width,
                                              height, pitch_, WL_SHM_FORMAT_XRGB8888);
    buffer.pixels = static_cast<std::byte*>(memory_) + offset;
    // The listener keeps the address of this array element, which stays put because the class
    // cannot be copied.
    wl_buffer_add_listener(buffer.buffer, &kListener, &buffer);
  }
  // The buffers keep the pool's memory alive on the compositor's side, so the pool object is no
  // longer needed.
  wl_shm_pool_destroy(pool);
}

ShmBuffers::~ShmBuffers() {
  for (Buffer& buffer : buffers_) {
    if (buffer.buffer != nullptr) wl_buffer_destroy(buffer.buffer);
  }
  if (memory_ != nullptr) munmap(memory_, bytes_ * kCount);
}

bool ShmBuffers::AnyFree() const {
  for (const Buffer& buffer : buffers_) {
    if (!buffer.busy) return true;
  }
  return false;
}

void* ShmBuffers::Choose() {
  chosen_ = nullptr;
  for (Buffer& buffer : buffers_) {
    if (buffer.busy) continue;
    // Before the first Drawn there is nothing to copy, and the buffer drawn last is itself up to
    // date.
    if (drawn_last_ != nullptr && drawn_last_ != &buffer) CopyStale(buffer, *drawn_last_);
    buffer.stale = {};
    chosen_ = &buffer;
    return buffer.pixels;
  }
  return nullptr;
}

void ShmBuffers::Drawn(const PixelRect& changed) {
  for (Buffer& buffer : buffers_) {
    // Changes add up over the frames a buffer sits out, so one copy later catches up with all of
    // them.
    if (&buffer != chosen_) buffer.stale = UnionOf(buffer.stale, changed);
  }
  drawn_last_ = chosen_;
}

wl_buffer* ShmBuffers::HandOver() {
  // Needs a preceding Choose that returned pixels; after nullptr there is no chosen buffer.
  chosen_->busy = true;
  return chosen_->buffer;
}

// Reading the one on screen is allowed: the compositor only reads it too.
void ShmBuffers::CopyStale(Buffer& to, const Buffer& from) const {
  const PixelRect& stale = to.stale;
  const std::size_t row_bytes = static_cast<std::size_t>(stale.w) * kBytesPerPixel;
  for (int y = stale.y; y < stale.y + stale.h; ++y) {
    const std::ptrdiff_t offset =
        std::ptrdiff_t{pitch_} * y + std::ptrdiff_t{stale.x} * kBytesPerPixel;
    std::memcpy(to.pixels + offset, from.pixels + offset, row_bytes);
  }
}

}  // namespace platform
