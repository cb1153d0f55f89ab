/*
 * Splits each `.asc` line into its kind and fields. readAscLine picks the kind by the leading
 * keyword, then takes fields one at a time with takeWord, which consumes the view up to the next
 * single space. Coordinates go through readInteger and, when decimals are allowed, through
 * readDecimal as a fallback; a field neither accepts marks the line bad but reading goes on.
 * Symbol names get their own end search, since escaped spaces may lie inside them. The returned
 * line holds views into the text it was given, so that text must outlive it.
 */
#include "import/asc_reader.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "import/asc_encoding.h"

namespace ombrex {
namespace {

std::optional<long long> readInteger(std::string_view field) {
  // std::from_chars takes no leading '+', so it is dropped here; twelve characters keep the value
  // below 10^12 in magnitude, the bound readDecimal checks too.
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty() || field.size() > 12) return std::nullopt;
  long long value = 0;
  const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The parse must reach the field's end, so "12x" fails and "72.0" fails here, leaving it to
  // readDecimal.
  if (ec != std::errc() || ptr != field.data() + field.size()) return std::nullopt;
  return value;
}

// A decimal number such as "72.0" or "-1.5e2" to the nearest integer, halves to even; nothing
// for one beyond the integers' twelve characters.
std::optional<long long> readDecimal(std::string_view field) {
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty() || field.size() > 15) return std::nullopt;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The negated comparison also rejects NaN, for which every comparison is false, and infinity.
  if (ec != std::errc() || ptr != field.data() + field.size() || !(std::fabs(value) < 1e12)) {
    return std::nullopt;
  }
  // In the default rounding mode nearbyint rounds halves to even: "2.5" gives 2, "3.5" gives 4.
  return static_cast<long long>(std::nearbyint(value));
}

// Splits off the text up to the next space (or the end) and the rest after that space.
std::string_view takeWord(std::string_view& rest) {
  const std::size_t space = rest.find(' ');
  const std::string_view word = rest.substr(0, space);
  // With no space left the rest becomes empty, so later fields read as empty and fail as numbers.
  rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  return word;
}

// A symbol name ends at the first space that is not escaped by a backslash: an odd run of
// backslashes before a space escapes it, an even one is a path separator before it.
std::size_t symbolNameEnd(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ' ') continue;
    std::size_t backslashes = 0;
    while (backslashes < i && text[i - 1 - backslashes] == '\\') ++backslashes;
    if (backslashes % 2 == 0) return i;
  }
  return text.size();
}

// The line after its keyword and the one space that follows it.
std::string_view afterKeyword(std::string_view line, std::size_t keywordLength) {
  // The one space after the keyword is skipped; a line that is only the keyword, or the keyword
  // and a space, gives an empty field.
  return line.size() > keywordLength + 1 ? line.substr(keywordLength + 1) : std::string_view();
}

}  // namespace

bool startsWithNoCase(std::string_view line, std::string_view prefix) {
  if (line.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = line[i];
    // Only ASCII A to Z are lowered, so the prefix must already be lower case.
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != prefix[i]) return false;
  }
  return true;
}

std::optional<AscOrientation> readOrientation(std::string_view token) {
  if (token.empty()) return std::nullopt;
  // The first character is skipped whatever it is; only 'M' sets the mirror flag below.
  const auto angle = readInteger(token.substr(1));
  if (!angle) return std::nullopt;
  long long q = *angle / 90;
  long long r = *angle % 90;
  // Moves q to the floor quotient with r in 0..89. Example: -90 gives q -1, r 0, which becomes
  // orientation 4.
  if (r < 0) {
    r += 90;
    --q;
  }
  // Rounds to the nearest quarter turn, a 45 degree remainder to the even quarter: 45 stays at 0,
  // 135 goes to 180.
  if (r > 45 || (r == 45 && q % 2 != 0)) ++q;
  return AscOrientation{static_cast<int>(((q % 4) + 4) % 4) + 1, token.front() == 'M'};
}

AscLine readAscLine(std::string_view text, AscNumbers numbers) {
  AscLine line;
  line.text = text;
  const std::string_view l = text;
  auto number = [&line, numbers](std::string_view field, long long& out) {
    auto value = readInteger(field);
    if (!value && numbers == AscNumbers::Decimals) value = readDecimal(field);
    if (!value) {
      line.bad = true;
      return;
    }
    out = *value;
  };
  if (l.starts_with("SYMBOL")) {
    line.kind = AscLineKind::Symbol;
    std::string_view rest = afterKeyword(l, 6);
    const std::size_t end = symbolNameEnd(rest);
    line.name = rest.substr(0, end);
    rest = end < rest.size() ? rest.substr(end + 1) : std::string_view();
    number(takeWord(rest), line.x1);
    number(takeWord(rest), line.y1);
    // The orientation is the whole remainder, so any text after it makes the line bad.
    if (const auto orientation = readOrientation(rest)) {
      line.orientation = *orientation;
    } else {
      line.bad = true;
    }
  } else if (l.starts_with("WIRE")) {
    line.kind = AscLineKind::Wire;
    std::string_view rest = afterKeyword(l, 4);
    number(takeWord(rest), line.x1);
    number(takeWord(rest), line.y1);
    number(takeWord(rest), line.x2);
    // The last coordinate is the whole remainder, not a single word.
    number(rest, line.y2);
  } else if (l.starts_with("FLAG")) {
    line.kind = AscLineKind::Flag;
    std::string_view rest = afterKeyword(l, 4);
    number(takeWord(rest), line.x1);
    number(takeWord(rest), line.y1);
    line.name = rest;
  } else if (startsWithNoCase(l, "text")) {
    line.kind = AscLineKind::Text;
    std::string_view rest = afterKeyword(l, 4);
    number(takeWord(rest), line.x1);
    number(takeWord(rest), line.y1);
    line.justification = takeWord(rest);
    // The size field is skipped without being checked.
    takeWord(rest);  // size
    line.name = rest;
  } else if (l.starts_with("SYMATTR InstName")) {
    line.kind = AscLineKind::InstName;
    line.name = afterKeyword(l, 16);
  } else if (l.starts_with("SYMATTR Value")) {
    line.kind = AscLineKind::Value;
    line.name = afterKeyword(l, 13);
  }
  return line;
}

std::string_view ascText(std::string_view bytes, std::string& decoded) {
  if (isWindows1252AscText(bytes)) return bytes;
  // The returned view then points into `decoded`, which must outlive it.
  decoded = decodeAscText(bytes);
  return decoded;
}

}  // namespace ombrex
