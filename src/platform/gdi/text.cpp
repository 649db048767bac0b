#include "platform/gdi/text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/errors.h"
#include "core/utf8.h"
#include "platform/gdi/coverage_mix.h"

namespace platform {
namespace {

// A glyph as coverage values (then kCoveragePadding zeros), trimmed to its
// covered box: the box's corner is (left, top) from the pen position and the
// line's top; `advance` moves the pen.
struct Glyph {
  int left = 0, top = 0, width = 0, height = 0, advance = 0;
  std::vector<std::uint8_t> coverage;
};

// The smallest box holding every nonzero coverage value of a `width` x
// `height` picture, or an empty glyph when there is none.
Glyph Trimmed(const std::vector<std::uint8_t>& coverage, int width, int height) {
  int x0 = width, x1 = 0, y0 = height, y1 = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (coverage[std::size_t(y) * width + x] == 0) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x + 1), y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
    }
  }
  Glyph glyph;
  if (x0 >= x1) return glyph;
  glyph.left = x0, glyph.top = y0, glyph.width = x1 - x0, glyph.height = y1 - y0;
  glyph.coverage.reserve(std::size_t(glyph.width) * glyph.height + kCoveragePadding);
  for (int y = y0; y < y1; ++y) {
    const auto row = coverage.begin() + std::ptrdiff_t(y) * width;
    glyph.coverage.insert(glyph.coverage.end(), row + x0, row + x1);
  }
  glyph.coverage.resize(glyph.coverage.size() + kCoveragePadding);
  return glyph;
}

std::string FindFontFile() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kTextFont));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string file;
  FcChar8* name = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch) {
    file = reinterpret_cast<const char*>(name);
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  if (file.empty()) throw core::PlatformError("DrawText", std::string("no font for ") + kTextFont);
  return file;
}

class GlyphCache {
 public:
  explicit GlyphCache(int pixel_size) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) throw core::PlatformError("TTF_Init", TTF_GetError());
    font_ = TTF_OpenFont(FindFontFile().c_str(), pixel_size);
    if (font_ == nullptr) throw core::PlatformError("TTF_OpenFont", TTF_GetError());
    // Everything the program writes, ahead of time.
    for (char32_t c = kFirstKept; c <= kLastKept; ++c) Get(c);
  }
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;
  ~GlyphCache() { TTF_CloseFont(font_); }

  const Glyph& Get(char32_t c) {
    auto found = glyphs_.find(c);
    if (found == glyphs_.end()) found = glyphs_.emplace(c, Render(c)).first;
    return found->second;
  }
  // Pairs of the characters rendered ahead of time are asked of the font once
  // and kept: asking the font every frame was about 2% of the running demo.
  int Kerning(char32_t previous, char32_t c) {
    if (previous == 0) return 0;
    if (!IsKept(previous) || !IsKept(c)) return TTF_GetFontKerningSizeGlyphs32(font_, previous, c);
    int& kerning = kerning_[(previous - kFirstKept) * kKeptCount + (c - kFirstKept)];
    if (kerning == kNotAsked) kerning = TTF_GetFontKerningSizeGlyphs32(font_, previous, c);
    return kerning;
  }

 private:
  Glyph Render(char32_t c) const {
    int min_x = 0, max_x = 0, min_y = 0, max_y = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, c, &min_x, &max_x, &min_y, &max_y, &advance) != 0) {
      return Glyph{};  // not in the font: draws nothing, moves nothing
    }
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font_, c, SDL_Color{255, 255, 255, 255});
    Glyph blank;  // a picture that cannot be made still moves the pen
    blank.advance = advance;
    if (s == nullptr) return blank;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (argb == nullptr) return blank;
    std::vector<std::uint8_t> coverage(std::size_t(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                               std::ptrdiff_t(y) * argb->pitch);
      for (int x = 0; x < argb->w; ++x) coverage[std::size_t(y) * argb->w + x] = row[x] >> 24;
    }
    Glyph glyph = Trimmed(coverage, argb->w, argb->h);
    glyph.advance = advance;
    SDL_FreeSurface(argb);
    return glyph;
  }

  static constexpr char32_t kFirstKept = 0x20, kLastKept = 0xFF;
  static constexpr std::size_t kKeptCount = kLastKept - kFirstKept + 1;
  static constexpr int kNotAsked = INT_MIN;  // no font has a kerning that large
  static bool IsKept(char32_t c) { return c >= kFirstKept && c <= kLastKept; }

  TTF_Font* font_ = nullptr;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::vector<int> kerning_ = std::vector<int>(kKeptCount * kKeptCount, kNotAsked);
};

// One cache per size asked for (the demo's one size; a viewer's few scales).
GlyphCache& Glyphs(int pixel_size) {
  if (pixel_size < 1 || pixel_size > kLargestTextPixelSize) {
    throw core::PlatformError("DrawText", "no text of " + std::to_string(pixel_size) + " pixels");
  }
  static std::unordered_map<int, std::unique_ptr<GlyphCache>> caches;
  std::unique_ptr<GlyphCache>& cache = caches[pixel_size];
  if (!cache) cache = std::make_unique<GlyphCache>(pixel_size);
  return *cache;
}

// Runs `place(glyph, pen_x)` for each character and returns the pen's end.
template <class Place>
int Layout(std::string_view utf8, int pixel_size, Place place) {
  GlyphCache& glyphs = Glyphs(pixel_size);
  int pen = 0;
  char32_t previous = 0;
  while (!utf8.empty()) {
    const char32_t c = core::TakeCodePoint(utf8);
    pen += glyphs.Kerning(previous, c);
    const Glyph& glyph = glyphs.Get(c);
    place(glyph, pen);
    pen += glyph.advance;
    previous = c;
  }
  return pen;
}

}  // namespace

void DrawText(PixelBuffer& target, int x, int y, std::string_view utf8, Rgba8 colour,
              int pixel_size) {
  Layout(utf8, pixel_size, [&](const Glyph& glyph, int pen) {
    const int left = x + pen + glyph.left;
    const int first = std::max(0, -left), last = std::min(glyph.width, target.width - left);
    if (first >= last) return;
    for (int gy = 0; gy < glyph.height; ++gy) {
      const int ty = y + glyph.top + gy;
      if (ty < 0 || ty >= target.height) continue;
      MixCoverage(target.Row(ty) + left + first, glyph.coverage.data() + std::size_t(gy) * glyph.width + first,
                  last - first, target.width - left - first, colour, target.format);
    }
  });
}

int TextWidth(std::string_view utf8, int pixel_size) {
  return Layout(utf8, pixel_size, [](const Glyph&, int) {});
}

}  // namespace platform
