#include "base/windows1252.h"

#include <gtest/gtest.h>

#include <string>

#include "import/asc_encoding.h"

namespace ombrex {
namespace {

struct Utf8Case {
  std::string text;
  std::string lossy;  // what utf8ToWindows1252Lossy gives
  bool wellFormed;
};

// Each maximal ill-formed part is one "?": the longest start of a well-formed character, or a
// single byte that starts none.
TEST(Windows1252, EachIllFormedPartOfUtf8IsOneQuestionMark) {
  // clang-format off
  const Utf8Case cases[] = {
      {"\xc2\xb5 \xe2\x82\xac", "\xb5 \x80", true},  // micro sign and euro
      {"\xf0\x9f\x98\x80", "?", true},               // well-formed, but no byte for it
      {"a\xf1\x80\x80\xe1\x80\xc2" "b\x80" "c\x80\xbf" "d", "a???b?c??d", false},
      {"\xc3" "A", "?A", false},                     // a lead byte without its follower
      {"\xe2\x82" "A", "?A", false},
      {"\xe2\x82", "?", false},                      // cut short at the end
      {"\xc0\xaf", "??", false},                     // overlong: C0 starts nothing
      {"\xe0\x80\xaf", "???", false},                // overlong three-byte form
      {"\xed\xa0\x80", "???", false},                // a surrogate
      {"\xf4\x90\x80\x80", "????", false},           // past U+10FFFF
      {"\xf5\x80", "??", false},                     // F5 starts nothing
  };
  // clang-format on
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(utf8ToWindows1252Lossy(c.text), c.lossy);
    // The strict reading keeps text that is not UTF-8 as it is.
    EXPECT_EQ(utf8ToWindows1252(c.text), c.wellFormed ? c.lossy : c.text);
    EXPECT_EQ(decodeAscText("\xef\xbb\xbf" + c.text), c.lossy);
    // A piece boundary anywhere, even inside a character, tells the same.
    for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
      Utf8Check check;
      check.add(std::string_view(c.text).substr(0, cut));
      check.add(std::string_view(c.text).substr(cut));
      EXPECT_EQ(check.valid(), c.wellFormed) << "cut at " << cut;
    }
  }
}

// Text from other editors: each character one cell, lines and arrows by the line table, "?" for
// what has no cell, counted.
TEST(Windows1252, IncomingTextIsOneCellPerCharacterByTheLineTable) {
  const struct {
    const char* name;
    std::string_view text;
    std::string_view cells;
    std::size_t withoutCell;
  } cases[] = {
      {"straight, light heavy double dashed", "─━═┄╌╼ │┃║┆╎╽", "------ ||||||", 0},
      {"square corners, Ts and joints", "┌┐└┘┏╗╚╛ ├┤┬┴╠╩┣┳ ╋●", "++++++++ ++++++++ ++", 0},
      // A crossing is the wire that crosses without joining; the heavy one is a joint.
      {"crossings", "┼╬╪╂┿", "|||||", 0},
      {"rounded corners", "╭╮╰╯", "..''", 0},
      {"half lines and diagonals", "╴╶╵╷╱╲╳", "--||/\\X", 0},
      {"arrows", "←→↑↓⇐⇒▲▼◄►", "<>^v<>^v<>", 0},
      {"what the code page has stays", "•µ°±€ä", "\x95\xB5\xB0\xB1\x80\xE4", 0},
      {"Greek mu is the micro sign", "4μ7",
       "4\xB5"
       "7",
       0},
      {"the rest is one ? each", "10kΩ ☺😀", "10k? ??", 3},
      {"columns stay", "┌──┐ │R1│ 10kΩ", "+--+ |R1| 10k?", 1},
      {"an ill-formed part is one ? too", "a\xC3", "a?", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const IncomingCells in = utf8ToCells(c.text);
    EXPECT_EQ(in.cells, c.cells);
    EXPECT_EQ(in.withoutCell, c.withoutCell);
  }
  // The whole block of box drawing has cells.
  for (char32_t cp = 0x2500; cp < 0x2580; ++cp) {
    std::string text;
    appendUtf8(text, cp);
    EXPECT_EQ(utf8ToCells(text).withoutCell, 0u) << std::hex << static_cast<unsigned>(cp);
  }
}

}  // namespace
}  // namespace ombrex
