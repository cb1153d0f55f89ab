#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/file_io.h"

namespace ombrex {

// The one reader of `.asc` lines, for the exact and the fitted import alike. A line is
// recognised by its keyword ("text" in any case, the others exactly) followed by one space;
// its fields are separated by single spaces, as LTspice writes them.

// The orientation token of a symbol line ("R0", "M90", ...): orientation 1..4 and mirror flag.
// The angle is taken modulo 360 degrees, so R360 is R0 and R-90 is R270. Nothing when the
// token has no integer after its first character.
struct AscOrientation {
  int number = 1;
  bool isMirrored = false;
};
std::optional<AscOrientation> readOrientation(std::string_view token);

// How a line's coordinates are read: integers only, as LTspice writes them, or decimals as well
// (programs that write schematics for LTspice may write "72.0"), taken to the nearest integer
// with halves to even.
enum class AscNumbers : std::uint8_t { Integers, Decimals };

enum class AscLineKind : std::uint8_t { Other, Symbol, Wire, Flag, Text, InstName, Value };

// One line of the file with its fields, coordinates in LTspice units. Lines shorter than their
// fields read the missing ones as empty: an empty number is bad, an empty name or text is
// simply empty.
struct AscLine {
  AscLineKind kind = AscLineKind::Other;
  bool bad = false;       // a coordinate is not a number, or the orientation has no angle
  std::string_view text;  // the line as read
  long long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string_view name;           // symbol name, flag name, text, attribute value
  std::string_view justification;  // of a text: "Left", "Right", "Center", "Top", ...
  AscOrientation orientation;
};

// True when the text starts with the prefix, A to Z taken as a to z.
bool startsWithNoCase(std::string_view text, std::string_view lowerPrefix);

// Reads one line. A symbol name ends at the first space no backslash escapes; "SYMATTR
// Value2" and other names that begin with "Value" count as value lines, their value read from
// the same position as a plain value's.
AscLine readAscLine(std::string_view line, AscNumbers numbers);

// The file's bytes as Windows-1252 text: the bytes themselves when they are that already (no
// copy), otherwise decoded into `decoded`.
std::string_view ascText(std::string_view bytes, std::string& decoded);

// Calls take(line) for every line of the text, read where it lies: a schematic of many lines
// costs no more memory than its bytes. `maxLength` cuts each line before it is read.
template <class Take>
void forEachAscLine(std::string_view text, AscNumbers numbers, std::size_t maxLength, Take&& take) {
  forEachLine(text, [&](std::size_t start, std::size_t length) {
    take(readAscLine(text.substr(start, std::min(length, maxLength)), numbers));
  });
}

}  // namespace ombrex
