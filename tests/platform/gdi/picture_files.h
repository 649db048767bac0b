#pragma once
// Picture files made by the tests: 24-bit BMP bytes, and files on disk.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/pixels.h"

namespace platform::testing {

// A 24-bit bottom-up BMP of width x height with colour(x, y) at each pixel.
inline std::vector<std::uint8_t> Bmp24(int width, int height,
                                       const std::function<Rgba8(int, int)>& colour) {
  const int stride = (width * 3 + 3) / 4 * 4;
  const std::uint32_t size = 54 + std::uint32_t(stride * height);
  std::vector<std::uint8_t> b(size, 0);
  const auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, size, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, std::uint32_t(width), 4);
  put(22, std::uint32_t(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba8 c = colour(x, y);
      const std::size_t at = 54 + std::size_t(height - 1 - y) * stride + std::size_t(x) * 3;
      b[at] = c.b;
      b[at + 1] = c.g;
      b[at + 2] = c.r;
    }
  }
  return b;
}

// A folder of this test process's own, removed when the process ends: ctest
// runs test processes side by side, and one must not read another's file.
inline const std::filesystem::path& OwnFolder() {
  struct Folder {
    std::filesystem::path path;
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Folder folder{[] {
    auto path = std::filesystem::temp_directory_path() /
                ("marionette-tests-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }()};
  return folder.path;
}

inline std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path path = OwnFolder() / name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              std::streamsize(bytes.size()));
  return path.string();
}

}  // namespace platform::testing
