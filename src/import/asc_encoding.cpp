/*
 * Decodes .asc bytes into Windows-1252. decodeAscText picks the encoding from the first bytes and
 * converts UTF-16 through fromUtf16. isWindows1252AscText repeats the same four tests to tell when
 * no conversion happens.
 */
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
  // Bytes are read in pairs, and an odd last byte is dropped; little-endian 41 00 gives "A".
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto lo = static_cast<std::uint8_t>(bytes[littleEndian ? i : i + 1]);
    const auto hi = static_cast<std::uint8_t>(bytes[littleEndian ? i + 1 : i]);
    const char16_t unit = static_cast<char16_t>(lo | (hi << 8));
    // A high surrogate with a unit after it consumes both units and yields one "?", since any
    // surrogate pair lies beyond the code page.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
      i += 2;  // a surrogate pair: a character outside the code page
      text += '?';
    } else {
      text += toWindows1252(unit);
    }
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
  if (bytes.starts_with("\xEF\xBB\xBF")) return utf8ToWindows1252Lossy(bytes.substr(3));
  if (bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0') return fromUtf16(bytes, true);
  return std::string(bytes);
}

}  // namespace ombrex
