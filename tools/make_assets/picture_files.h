#pragma once
// Writes pictures as the program reads them: 24-bit BMP and baseline JPEG.
#include <string>

#include "canvas.h"

namespace marionette::assets {

void WriteBmp(const Canvas& canvas, const std::string& path);
void WriteJpeg(const Canvas& canvas, const std::string& path);

}  // namespace marionette::assets
