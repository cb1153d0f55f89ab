#include "import/asc_encoding.h"

#include "base/windows1252.h"

#include <array>
#include <cstdint>

namespace ombrex {
namespace {

// The byte for a decoded character; "?" for one the code page lacks.
char toWindows1252(char32_t codePoint) {
  const auto byte = unicodeToWindows1252(codePoint);
  return byte ? static_cast<char>(*byte) : '?';
}

std::string fromUtf16(std::string_view bytes, bool littleEndian) {
  std::string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto lo = static_cast<std::uint8_t>(bytes[littleEndian ? i : i + 1]);
    const auto hi = static_cast<std::uint8_t>(bytes[littleEndian ? i + 1 : i]);
    const char16_t unit = static_cast<char16_t>(lo | (hi << 8));
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
      i += 2;  // a surrogate pair: a character outside the code page
      text += '?';
    } else {
      text += toWindows1252(unit);
    }
  }
  return text;
}

std::string fromUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    const int length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (length == 1 || i + length > bytes.size()) {
      text += b < 0x80 ? static_cast<char>(b) : '?';
      ++i;
      continue;
    }
    char32_t codePoint = b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      codePoint = (codePoint << 6) | (static_cast<std::uint8_t>(bytes[i + k]) & 0x3F);
    }
    text += toWindows1252(codePoint);
    i += static_cast<std::size_t>(length);
  }
  return text;
}

}  // namespace

bool isWindows1252AscText(std::string_view bytes) {
  return !bytes.starts_with("\xFF\xFE") && !bytes.starts_with("\xFE\xFF") &&
         !bytes.starts_with("\xEF\xBB\xBF") &&
         !(bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0');
}

std::string decodeAscText(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return fromUtf16(bytes.substr(2), true);
  if (bytes.starts_with("\xFE\xFF")) return fromUtf16(bytes.substr(2), false);
  if (bytes.starts_with("\xEF\xBB\xBF")) return fromUtf8(bytes.substr(3));
  if (bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0') return fromUtf16(bytes, true);
  return std::string(bytes);
}

}  // namespace ombrex
