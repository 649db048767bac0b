#pragma once
// Writes pictures as the program reads them: 24-bit BMP and baseline JPEG;
// the icon as PNG.
#include <string>

#include "canvas.h"

namespace marionette::assets {

void WriteBmp(const Canvas& canvas, const std::string& path);
void WriteJpeg(const Canvas& canvas, const std::string& path);
void WritePng(const Canvas& canvas, const std::string& path);

}  // namespace marionette::assets
