/*
 * Packs glTF images into one RGB picture and maps texture coordinates into it. The constructor
 * lays out the grid and calls Fill for each cell; Place later finds the same cell through images_
 * and columns_, so both must keep to one layout and border. SampleImage reads a colour from a
 * source image without the atlas, and WriteBmp saves a picture through SDL.
 */
#include "body_pictures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/errors.h"

namespace marionette::tool::import {
namespace {

// Cells are this many texels square, the image inside a border this wide.
constexpr int kCell = 256;
constexpr int kBorder = 2;
constexpr int kInner = kCell - 2 * kBorder;

// A texel past the end of the image's data reads as 255.
std::uint8_t Texel(const tinygltf::Image& image, int x, int y, int channel) {
  const int bytes = image.bits == 16 ? 2 : 1;
  const int component = std::min(channel, image.component - 1);
  const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * image.component * bytes +
                         static_cast<std::size_t>(component) * bytes;
  // 16-bit samples are stored little-endian by the decoder: the high byte is second.
  return at + bytes - 1 < image.image.size() ? image.image[at + bytes - 1] : 255;
}

// Repeating, with a whole coordinate above 0 on the picture's far edge (a
// face's uv from 0 to 1 spans the picture once).
int Wrapped(double coordinate, int size) {
  // For a width of 100, 1.25 gives texel 25 and -0.25 gives 75. Exactly 1 stays 1 and is clamped
  // to texel 99, while 0 gives texel 0.
  double repeated = coordinate - std::floor(coordinate);
  if (repeated == 0 && coordinate > 0) repeated = 1;
  return std::clamp(static_cast<int>(repeated * size), 0, size - 1);
}

}  // namespace

glm::dvec3 SampleImage(const tinygltf::Image& image, const glm::dvec2& uv) {
  if (image.width <= 0 || image.height <= 0) return glm::dvec3(1);
  const int x = Wrapped(uv.x, image.width), y = Wrapped(uv.y, image.height);
  return glm::dvec3(Texel(image, x, y, 0), Texel(image, x, y, 1), Texel(image, x, y, 2)) / 255.0;
}

PictureAtlas::PictureAtlas(const tinygltf::Model& model, const std::vector<int>& images) : images_(images) {
  // The white cell must stay last: Place falls back to the last cell for an image it does not
  // find.
  images_.push_back(-1);
  const int cells = static_cast<int>(images_.size());
  // The grid is as near square as the count allows: 5 images and the white cell make 6 cells, so 3
  // columns and 2 rows, 768 by 512 texels.
  columns_ = static_cast<int>(std::ceil(std::sqrt(cells)));
  const int rows = (cells + columns_ - 1) / columns_;
  picture_.width = columns_ * kCell;
  picture_.height = rows * kCell;
  // Starting from white means that the white cell, spare cells and images without a size need no
  // drawing.
  picture_.rgb.assign(static_cast<std::size_t>(picture_.width) * picture_.height * 3, 255);
  for (int cell = 0; cell < cells; ++cell) {
    Fill(cell, images_[cell] < 0 ? nullptr : &model.images[images_[cell]]);
  }
}

void PictureAtlas::Fill(int cell, const tinygltf::Image* image) {
  if (image == nullptr || image->width <= 0 || image->height <= 0) return;
  const int left = cell % columns_ * kCell, top = cell / columns_ * kCell;
  for (int y = 0; y < kCell; ++y) {
    // Clamping repeats the edge into the border: rows 0, 1 and 2 all read inner row 0, and rows
    // 253 to 255 read inner row 251.
    const int inner_y = std::clamp(y - kBorder, 0, kInner - 1);
    const int source_y = inner_y * image->height / kInner;
    for (int x = 0; x < kCell; ++x) {
      const int source_x = std::clamp(x - kBorder, 0, kInner - 1) * image->width / kInner;
      std::uint8_t* pixel = &picture_.rgb[(static_cast<std::size_t>(top + y) * picture_.width + left + x) * 3];
      for (int channel = 0; channel < 3; ++channel) pixel[channel] = Texel(*image, source_x, source_y, channel);
    }
  }
}

glm::dvec2 PictureAtlas::Place(int image, const glm::dvec2& uv) const {
  const auto found = std::find(images_.begin(), images_.end(), image);
  const int cell = static_cast<int>(found == images_.end() ? images_.size() - 1 : found - images_.begin());
  // Without an image the uv is ignored and the cell's centre is used, far from any neighbour.
  const glm::dvec2 inside = image < 0 ? glm::dvec2(0.5) : glm::clamp(uv, 0.0, 1.0);
  // In a grid of 3 columns, cell 4 starts at texel 256; u = 0.5 adds 2 + 126, which gives 384 of
  // 768, or 0.5.
  const glm::dvec2 texel = glm::dvec2(cell % columns_ * kCell, cell / columns_ * kCell) + glm::dvec2(kBorder) +
                           inside * static_cast<double>(kInner);
  return texel / glm::dvec2(picture_.width, picture_.height);
}

void WriteBmp(const Picture& picture, const std::string& path) {
  // SDL takes a pointer to writable pixels and does not copy them, so this copy has to outlive the
  // surface. Being declared first, it is destroyed last.
  std::vector<std::uint8_t> rgb = picture.rgb;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), picture.width, picture.height, 24,
                                                            picture.width * 3, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) throw core::PlatformError("SDL_CreateRGBSurfaceWithFormatFrom", SDL_GetError());
  // Frees the surface also when saving fails and the next line throws.
  const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> owned(surface, SDL_FreeSurface);
  if (SDL_SaveBMP(surface, path.c_str()) != 0) throw core::FileError(path, SDL_GetError());
}

}  // namespace marionette::tool::import
