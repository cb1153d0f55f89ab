#include "base/windows1252.h"

#include <array>

namespace ombrex {
namespace {

// 0x80..0x9F; the five bytes the code page leaves undefined map to the C1 controls of the same
// value, so every byte has a code point and the mapping stays one to one.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The length of the character a UTF-8 lead byte starts, 0 for a byte that starts none.
int utf8Length(std::uint8_t lead) {
  return lead < 0x80             ? 1
         : (lead & 0xE0) == 0xC0 ? 2
         : (lead & 0xF0) == 0xE0 ? 3
         : (lead & 0xF8) == 0xF0 ? 4
                                 : 0;
}

// The code point of one whole character of that length, or nothing when it is no UTF-8.
std::optional<char32_t> utf8Character(std::string_view bytes) {
  const int length = static_cast<int>(bytes.size());
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(k)]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (next & 0x3F);
  }
  // Overlong forms are not UTF-8 either.
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[length] || cp > 0x10FFFF) return std::nullopt;
  return cp;
}

}  // namespace

char32_t windows1252ToUnicode(std::uint8_t byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

std::optional<std::uint8_t> unicodeToWindows1252(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
    return static_cast<std::uint8_t>(codePoint);
  }
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == codePoint) return static_cast<std::uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

std::string windows1252ToUtf8(std::string_view bytes, bool carriageReturnToNewline) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (carriageReturnToNewline && byte == '\r') {
      out += '\n';
      continue;
    }
    const char32_t cp = windows1252ToUnicode(byte);
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::string utf8ToWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const int length = utf8Length(static_cast<std::uint8_t>(text[i]));
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return std::string(text);
    const auto cp = utf8Character(text.substr(i, static_cast<std::size_t>(length)));
    if (!cp) return std::string(text);
    const auto byte = unicodeToWindows1252(*cp);
    out += byte ? static_cast<char>(*byte) : '?';
    i += static_cast<std::size_t>(length);
  }
  return out;
}

void Utf8Check::add(std::string_view piece) {
  std::size_t i = 0;
  // First the character the last piece began.
  while (!bad_ && !partial_.empty() && i < piece.size()) {
    partial_ += piece[i++];
    if (partial_.size() ==
        static_cast<std::size_t>(utf8Length(static_cast<std::uint8_t>(partial_[0])))) {
      bad_ = !utf8Character(partial_);
      partial_.clear();
    }
  }
  while (!bad_ && i < piece.size()) {
    const auto lead = static_cast<std::uint8_t>(piece[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = static_cast<std::size_t>(utf8Length(lead));
    if (length == 0) {
      bad_ = true;
    } else if (i + length > piece.size()) {
      partial_.assign(piece.substr(i));
      return;
    } else {
      bad_ = !utf8Character(piece.substr(i, length));
      i += length;
    }
  }
}

}  // namespace ombrex
