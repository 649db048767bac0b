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

// Writes into the temporary folder under a name of this process's own, so
// that test processes running side by side never share a file.
inline std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              std::streamsize(bytes.size()));
  return path.string();
}

}  // namespace platform::testing
