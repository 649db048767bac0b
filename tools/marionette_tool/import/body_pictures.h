#pragma once
// The parts' pictures packed into one body picture: each glTF image in a
// square cell of a grid, edges repeated around it so filtering never reaches
// a neighbour, and one white cell for parts without a picture.
#include <tiny_gltf.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace marionette::tool::import {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // rows top to bottom, red, green, blue
};

// The image's colour at `uv` (repeating), 0 to 1, nearest texel.
glm::dvec3 SampleImage(const tinygltf::Image& image, const glm::dvec2& uv);

class PictureAtlas {
 public:
  // The glTF images by number, in cells in this order.
  PictureAtlas(const tinygltf::Model& model, const std::vector<int>& images);

  // Where `uv` of `image` (-1: none, the white cell) lies in the picture;
  // coordinates beyond the image's edges are held at the edge.
  glm::dvec2 Place(int image, const glm::dvec2& uv) const;
  const Picture& Pixels() const { return picture_; }

 private:
  void Fill(int cell, const tinygltf::Image* image);

  std::vector<int> images_;  // the cells' images, the white cell last
  int columns_ = 1;
  Picture picture_;
};

// Raises FileError when the file cannot be written.
void WriteBmp(const Picture& picture, const std::string& path);

}  // namespace marionette::tool::import
