#include "platform/window/shm_buffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/checked.h"
#include "core/errors.h"
#include "platform/window/surface_blit.h"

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
      stride_(core::ToInt32(std::int64_t{width} * kBytesPerPixel)),
      bytes_(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height)) {
  const SharedFile file(bytes_ * kCount);
  memory_ = mmap(nullptr, bytes_ * kCount, PROT_READ | PROT_WRITE, MAP_SHARED, file.Fd(), 0);
  if (memory_ == MAP_FAILED) {
    memory_ = nullptr;
    RaiseSystemError("mmap");
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, file.Fd(), core::ToInt32(static_cast<std::int64_t>(bytes_) * kCount));
  for (int i = 0; i < kCount; ++i) {
    Buffer& buffer = buffers_[static_cast<std::size_t>(i)];
    buffer.buffer = wl_shm_pool_create_buffer(pool, core::ToInt32(static_cast<std::int64_t>(bytes_) * i),
                                              width, height, stride_, WL_SHM_FORMAT_XRGB8888);
    buffer.pixels = static_cast<std::byte*>(memory_) + bytes_ * static_cast<std::size_t>(i);
    buffer.stale = {0, 0, width, height};
    wl_buffer_add_listener(buffer.buffer, &kListener, &buffer);
  }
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

void ShmBuffers::CanvasChanged(const SDL_Rect& changed) {
  for (Buffer& buffer : buffers_) buffer.stale = UnionOf(buffer.stale, changed);
}

wl_buffer* ShmBuffers::TakeFree(const SDL_Surface& canvas) {
  for (Buffer& buffer : buffers_) {
    if (buffer.busy) continue;
    const SDL_Rect& stale = buffer.stale;
    const std::size_t row_bytes = static_cast<std::size_t>(stale.w) * kBytesPerPixel;
    for (int y = stale.y; y < stale.y + stale.h; ++y) {
      const std::ptrdiff_t offset = std::ptrdiff_t{stride_} * y + std::ptrdiff_t{stale.x} * kBytesPerPixel;
      const auto* source = static_cast<const std::byte*>(canvas.pixels) +
                           std::ptrdiff_t{canvas.pitch} * y + std::ptrdiff_t{stale.x} * kBytesPerPixel;
      std::memcpy(buffer.pixels + offset, source, row_bytes);
    }
    buffer.stale = {};
    buffer.busy = true;
    return buffer.buffer;
  }
  return nullptr;
}

}  // namespace platform
