#pragma once
#include <string>

namespace marionette::assets {

// The file of the system font that fontconfig gives for `family` in bold, as
// the desktop would choose it. A FileError when that family is not installed
// (another font would change the title picture).
std::string FindBoldFontFile(const std::string& family);

}  // namespace marionette::assets
