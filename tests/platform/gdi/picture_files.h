#pragma once
// Picture files made by the tests: 24-bit BMP bytes, PNG bytes laid out
// chunk by chunk (with zlib, so that their data can claim what a real
// picture's would not), and files on disk.
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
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

namespace png_detail {

inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline void Chunk(std::vector<std::uint8_t>& png, const char* type, const std::uint8_t* data, std::size_t size) {
  Put32(png, static_cast<std::uint32_t>(size));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data, data + size);
  Put32(png, static_cast<std::uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

// All that deflate gives for `size` bytes at `in` with `flush`.
inline std::vector<std::uint8_t> Deflate(z_stream& z, const std::uint8_t* in, std::size_t size, int flush) {
  std::vector<std::uint8_t> out;
  z.next_in = const_cast<Bytef*>(in);
  z.avail_in = static_cast<uInt>(size);
  std::uint8_t piece[1 << 16];
  do {
    z.next_out = piece;
    z.avail_out = sizeof piece;
    deflate(&z, flush);
    out.insert(out.end(), piece, piece + (sizeof piece - z.avail_out));
  } while (z.avail_out == 0);
  return out;
}

// The zlib stream of `raw` and then `surplus_mib` MiB of zeros. After a full
// flush deflate starts afresh, so each MiB of zeros compresses to the same
// bytes: they are made once and repeated, and the stream's checksum is
// combined, so that a stream of gigabytes is made in milliseconds.
inline std::vector<std::uint8_t> ZlibStream(const std::vector<std::uint8_t>& raw, int surplus_mib) {
  z_stream z{};
  deflateInit(&z, 9);
  std::vector<std::uint8_t> stream = Deflate(z, raw.data(), raw.size(), Z_FULL_FLUSH);
  const std::vector<std::uint8_t> zeros(std::size_t{1} << 20, 0);
  const std::vector<std::uint8_t> block = Deflate(z, zeros.data(), zeros.size(), Z_FULL_FLUSH);
  if (Deflate(z, zeros.data(), zeros.size(), Z_FULL_FLUSH) != block) throw std::logic_error("deflate repeats itself");
  std::vector<std::uint8_t> end = Deflate(z, nullptr, 0, Z_FINISH);
  deflateEnd(&z);
  uLong adler = adler32(1, raw.data(), static_cast<uInt>(raw.size()));
  const uLong zeros_adler = adler32(1, zeros.data(), static_cast<uInt>(zeros.size()));
  for (int mib = 0; mib < surplus_mib; ++mib) {
    stream.insert(stream.end(), block.begin(), block.end());
    adler = adler32_combine(adler, zeros_adler, static_cast<z_off_t>(zeros.size()));
  }
  stream.insert(stream.end(), end.begin(), end.end() - 4);
  Put32(stream, static_cast<std::uint32_t>(adler));
  return stream;
}

}  // namespace png_detail

// How a test PNG is laid out.
struct PngLayout {
  bool interlaced = false;
  int surplus_mib = 0;  // zeros compressed after the last row
  int rows = -1;        // rows of the (last pass of the) picture the data holds; -1: all
};

// An 8-bit RGBA PNG of width x height with colour(x, y) at each pixel.
inline std::vector<std::uint8_t> Png(int width, int height, const std::function<Rgba8(int, int)>& colour,
                                     const PngLayout& layout = {}) {
  using namespace png_detail;
  std::vector<std::uint8_t> raw;  // the filtered rows of each pass, filter 0
  const int passes = layout.interlaced ? 7 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int columns = layout.interlaced ? int(PNG_PASS_COLS(width, pass)) : width;
    int rows = layout.interlaced ? int(PNG_PASS_ROWS(height, pass)) : height;
    if (columns == 0) continue;
    if (pass == passes - 1 && layout.rows >= 0) rows = std::min(rows, layout.rows);
    for (int row = 0; row < rows; ++row) {
      raw.push_back(0);
      for (int column = 0; column < columns; ++column) {
        const int x = layout.interlaced ? int(PNG_COL_FROM_PASS_COL(column, pass)) : column;
        const int y = layout.interlaced ? int(PNG_ROW_FROM_PASS_ROW(row, pass)) : row;
        const Rgba8 c = colour(x, y);
        raw.insert(raw.end(), {c.r, c.g, c.b, c.a});
      }
    }
  }
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<std::uint8_t> header;
  Put32(header, static_cast<std::uint32_t>(width));
  Put32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, std::uint8_t(layout.interlaced ? 1 : 0)});
  Chunk(png, "IHDR", header.data(), header.size());
  const std::vector<std::uint8_t> stream = ZlibStream(raw, layout.surplus_mib);
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  for (std::size_t at = 0; at < stream.size(); at += kChunk) {
    Chunk(png, "IDAT", stream.data() + at, std::min(kChunk, stream.size() - at));
  }
  Chunk(png, "IEND", nullptr, 0);
  return png;
}

// A JPEG whose first frame header claims 46336 x 46336 pixels (2 GiB of
// samples) and a later one 16 x 16: the decoder takes the first.
inline std::vector<std::uint8_t> JpegOfTwoFrames() {
  std::vector<std::uint8_t> jpeg = {0xFF, 0xD8};
  const auto segment = [&](std::uint8_t marker, std::vector<std::uint8_t> body) {
    jpeg.insert(jpeg.end(), {0xFF, marker, std::uint8_t((body.size() + 2) >> 8), std::uint8_t(body.size() + 2)});
    jpeg.insert(jpeg.end(), body.begin(), body.end());
  };
  const auto frame = [&](int side) {
    segment(0xC0, {8, std::uint8_t(side >> 8), std::uint8_t(side), std::uint8_t(side >> 8), std::uint8_t(side), 1, 1, 0x11, 0});
  };
  frame(46336);
  segment(0xDA, {1, 1, 0x00, 0, 63, 0});
  jpeg.insert(jpeg.end(), 16, 0);
  frame(16);
  jpeg.insert(jpeg.end(), {0xFF, 0xD9});
  return jpeg;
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
