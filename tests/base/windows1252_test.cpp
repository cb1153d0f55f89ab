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

}  // namespace
}  // namespace ombrex
