/*
 * Loads a picture file in one pass: capped read, decode, HiMetric size, then the bitmap moved into
 * the shared handle.
 */
#include "platform/gdi/picture.h"

#include <cmath>
#include <vector>

#include "core/read_whole_file.h"

namespace platform {

std::int32_t PixelsToHiMetric(int pixels) {
  // The double keeps the fraction until rounding: 96 pixels give 2540, and 1 pixel gives 26.458,
  // so 26.
  return static_cast<std::int32_t>(std::lround(pixels * 2540.0 / 96.0));
}

std::shared_ptr<StdPicture> LoadPicture(const std::string& path) {
  return core::MakeFromFile(path, [&] {
    const std::vector<std::uint8_t> bytes = core::ReadWholeFile(path, kMaxPictureFileBytes);
    Bitmap bitmap = DecodePicture(path, bytes);
    auto picture = std::make_shared<StdPicture>();
    picture->Width = PixelsToHiMetric(bitmap.width);
    picture->Height = PixelsToHiMetric(bitmap.height);
    picture->Handle = std::make_shared<Bitmap>(std::move(bitmap));
    return picture;
  });
}

}  // namespace platform
