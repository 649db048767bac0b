/*
 * Asks fontconfig for the bold face of a family and returns its file path, throwing a FileError if
 * there is no configuration, pattern or match of that family. Smart pointers release the
 * fontconfig objects on every path, including the throws.
 */
#include "font_file.h"

#include <fontconfig/fontconfig.h>

#include <memory>

#include "core/errors.h"

namespace marionette::assets {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
struct ConfigDeleter {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

std::string StringOf(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  // The returned pointer still belongs to the pattern, so the text is copied into a string before
  // the pattern is destroyed.
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) return {};
  return reinterpret_cast<const char*>(value);
}

}  // namespace

std::string FindBoldFontFile(const std::string& family) {
  const std::string request = family + ":bold";
  // A configuration of our own, released afterwards, rather than the
  // library's global one that lives until the process ends.
  std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
  if (!config) throw core::FileError(request, "fontconfig has no configuration");
  Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(request.c_str())));
  if (!pattern) throw core::FileError(request, "not a font pattern");
  // Both substitutions must come before FcFontMatch, which expects a completed pattern.
  FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(config.get(), pattern.get(), &result));
  // Fontconfig offers the closest font it has when the family is missing, so a match alone proves
  // nothing; the family name must be equal too.
  if (!match || StringOf(match.get(), FC_FAMILY) != family) {
    throw core::FileError(request, "font not installed (Debian package fonts-dejavu-core)");
  }
  return StringOf(match.get(), FC_FILE);
}

}  // namespace marionette::assets
