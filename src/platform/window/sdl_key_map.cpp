#include "platform/window/sdl_key_map.h"

#include "platform/window/virtual_keys.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::optional<std::int16_t> VirtualKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    default:
      return std::nullopt;
  }
}

std::int16_t ShiftStateOf(std::uint16_t modifiers) {
  std::int16_t shift = 0;
  if (modifiers & KMOD_SHIFT) shift |= vbShiftMask;
  if (modifiers & KMOD_CTRL) shift |= vbCtrlMask;
  if (modifiers & KMOD_ALT) shift |= vbAltMask;
  return shift;
}

char32_t TakeCodePoint(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  std::size_t length = 0;
  char32_t code = 0;
  if (lead < 0x80) {
    length = 1, code = lead;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    length = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    length = 4, code = lead & 0x07;
  }
  if (length == 0 || text.size() < length) {
    text.remove_prefix(1);
    return kReplacement;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(byte)) {
      text.remove_prefix(1);
      return kReplacement;
    }
    code = (code << 6) | (byte & 0x3F);
  }
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid =
      code >= kShortest[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
  text.remove_prefix(valid ? length : 1);
  return valid ? code : kReplacement;
}

}  // namespace platform
