#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ombrex {

// The code page of every byte the drawing stores: cells, command lines, library and language
// files. Messages, captions, paths and print headers are UTF-8 text instead; a message that
// quotes cells or a command line converts them with windows1252ToUtf8.
char32_t windows1252ToUnicode(std::uint8_t byte);
// The byte for a code point, or nothing when the code page has none.
std::optional<std::uint8_t> unicodeToWindows1252(char32_t codePoint);

// Appends one character as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

// Bytes to UTF-8; "\r" (the line break of message texts) becomes "\n" when asked.
std::string windows1252ToUtf8(std::string_view bytes, bool carriageReturnToNewline = false);

// UTF-8 text to bytes, "?" for a character the code page lacks. Text that is not valid UTF-8 is
// taken as Windows-1252 already and returned as it is.
std::string utf8ToWindows1252(std::string_view text);
// The same for text known to be UTF-8 even where it is broken: each maximal ill-formed part
// (the longest start of a well-formed character, or one byte that starts none) becomes one "?".
std::string utf8ToWindows1252Lossy(std::string_view text);

// UTF-8 text that comes in to be drawn (a paste, a text file) as cells, one per character so
// that columns stay where they were: Windows-1252 where the code page has the character, line
// drawing, arrows and look-alikes by box_drawing::cellForCharacter, "?" for the rest and for
// each ill-formed part, which `withoutCell` counts.
struct IncomingCells {
  std::string cells;
  std::size_t withoutCell = 0;
};
IncomingCells utf8ToCells(std::string_view text);

// Tells whether text that arrives in pieces is UTF-8 as utf8ToWindows1252 takes it, holding no
// more than the one character a piece may cut.
class Utf8Check {
 public:
  void add(std::string_view piece);
  // Whether everything added, taken as one text, is UTF-8.
  bool valid() const { return !bad_ && partial_.empty(); }

 private:
  std::string partial_;
  bool bad_ = false;
};

}  // namespace ombrex
