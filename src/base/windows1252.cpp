#include "base/windows1252.h"

#include <array>

#include "base/box_drawing.h"

namespace ombrex {
namespace {

// 0x80..0x9F; the five bytes the code page leaves undefined map to the C1 controls of the same
// value, so every byte has a code point and the mapping stays one to one.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// One character of UTF-8 at the start of `text` (which is not empty): its code point and
// length, or, when it is ill-formed, the length of its maximal ill-formed part (the longest start
// of a well-formed character, or the one byte that starts none) and whether that part runs to
// the end of `text` (a character the end of a piece may have cut).
struct Utf8Character {
  std::optional<char32_t> codePoint;
  std::size_t length = 1;
  bool cutShort = false;
};

Utf8Character readUtf8Character(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  if (lead < 0x80) return {lead, 1, false};
  // The well-formed sequences: how many bytes follow the lead, and the range of the first of
  // them, which keeps out overlong forms, surrogates and code points past U+10FFFF.
  std::size_t following = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    following = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    following = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    following = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {std::nullopt, 1, false};
  }
  char32_t cp = lead & (0x3F >> following);
  for (std::size_t k = 1; k <= following; ++k) {
    if (k == text.size()) return {std::nullopt, k, true};
    const auto next = static_cast<std::uint8_t>(text[k]);
    if (next < low || next > high) return {std::nullopt, k, false};
    cp = (cp << 6) | (next & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return {cp, following + 1, false};
}

// Appends the bytes for UTF-8 text, "?" for each ill-formed part and each character the code
// page lacks; false when the text held an ill-formed part.
bool appendAsWindows1252(std::string_view text, std::string& out) {
  bool wellFormed = true;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    const Utf8Character c = readUtf8Character(text.substr(i));
    const auto byte = c.codePoint ? unicodeToWindows1252(*c.codePoint) : std::nullopt;
    out += byte ? static_cast<char>(*byte) : '?';
    wellFormed = wellFormed && c.codePoint.has_value();
    i += c.length;
  }
  return wellFormed;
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

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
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
    appendUtf8(out, windows1252ToUnicode(byte));
  }
  return out;
}

std::string utf8ToWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  return appendAsWindows1252(text, out) ? out : std::string(text);
}

std::string utf8ToWindows1252Lossy(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  appendAsWindows1252(text, out);
  return out;
}

IncomingCells utf8ToCells(std::string_view text) {
  IncomingCells in;
  in.cells.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Character c = readUtf8Character(text.substr(i));
    const auto cell = c.codePoint ? box_drawing::cellForCharacter(*c.codePoint) : std::nullopt;
    in.cells += cell ? static_cast<char>(*cell) : '?';
    if (!cell) ++in.withoutCell;
    i += c.length;
  }
  return in;
}

void Utf8Check::add(std::string_view piece) {
  std::size_t i = 0;
  // First the character the last piece began.
  while (!bad_ && !partial_.empty() && i < piece.size()) {
    partial_ += piece[i++];
    const Utf8Character c = readUtf8Character(partial_);
    if (c.codePoint) {
      partial_.clear();
    } else if (!c.cutShort) {
      bad_ = true;
    }
  }
  while (!bad_ && i < piece.size()) {
    if (static_cast<std::uint8_t>(piece[i]) < 0x80) {
      ++i;
      continue;
    }
    const Utf8Character c = readUtf8Character(piece.substr(i));
    if (c.codePoint) {
      i += c.length;
    } else if (c.cutShort) {
      partial_.assign(piece.substr(i));
      return;
    } else {
      bad_ = true;
    }
  }
}

}  // namespace ombrex
