/*
 * Checks how ExportOptions shape exportText: line end, Windows-1252 or UTF-8 bytes, the trailer,
 * cropping to the drawing's bounding box and wrapping in a Markdown fence, a comment prefix or a C
 * block comment. exportArea gives the cropped box, and exportWarning reports a wrap that the
 * drawing's own characters would break. utf8ToWindows1252 maps UTF-8 text to cell bytes.
 */
#include "textio/export_options.h"

#include <gtest/gtest.h>

#include "base/windows1252.h"
#include "textio/ascii_text.h"

namespace ombrex {
namespace {

// An 8 x 5 drawing with two blank columns on the left, a blank row inside, blank rows above and
// below, a character in the last column and one byte beyond ASCII (e acute, 0xE9).
Grid smallDrawing() {
  // Cropping keeps columns 2 to 7 and rows 1 to 3, so the cropped text starts at 'A' and puts the
  // 0xE9 cell one column in.
  Grid grid;
  grid.setActiveSize(8, 5);
  grid.set(2, 1, 'A');
  grid.set(3, 1, '-');
  grid.set(4, 1, 'B');
  grid.set(3, 3, 0xE9);
  grid.set(7, 3, 'C');
  grid.set(20, 3, 'X');  // outside the active area
  return grid;
}

struct Case {
  const char* name;
  ExportOptions options;
  bool emptyDrawing;
  std::string expected;
};

// Starts from the default options and applies one change, so each case names only what differs
// from the defaults.
ExportOptions with(auto change) {
  ExportOptions options;
  change(options);
  return options;
}

TEST(ExportOptions, EveryOptionGivesTheExpectedBytes) {
  const std::string t = trailerLine();
  const auto crop = [](ExportOptions& o) { o.crop = ExportCrop::Drawing; };
  const Case cases[] = {
      {"defaults", {}, false, "\r\n  A-B\r\n\r\n   \xe9   C\r\n\r\n" + t + "\r\n"},
      {"lf", with([](ExportOptions& o) { o.lineEnd = LineEnd::Lf; }), false,
       "\n  A-B\n\n   \xe9   C\n\n" + t + "\n"},
      {"utf8", with([](ExportOptions& o) { o.encoding = TextEncoding::Utf8; }), false,
       "\r\n  A-B\r\n\r\n   \xc3\xa9   C\r\n\r\n" + t + "\r\n"},
      {"no trailer", with([](ExportOptions& o) { o.trailer = false; }), false,
       "\r\n  A-B\r\n\r\n   \xe9   C\r\n\r\n"},
      {"crop", with(crop), false, "A-B\r\n\r\n \xe9   C\r\n" + t + "\r\n"},
      {"crop markdown lf no trailer", with([&](ExportOptions& o) {
         crop(o);
         o.wrap = ExportWrap::Markdown;
         o.lineEnd = LineEnd::Lf;
         o.trailer = false;
       }),
       false, "```\nA-B\n\n \xe9   C\n```\n"},
      {"crop comment prefix", with([&](ExportOptions& o) {
         // A blank row becomes "#" with the prefix's trailing space trimmed, and the trailer line
         // carries the prefix too.
         crop(o);
         o.wrap = ExportWrap::CommentPrefix;
         o.commentPrefix = "# ";
       }),
       false, "# A-B\r\n#\r\n#  \xe9   C\r\n# " + t + "\r\n"},
      {"c comment utf8 lf", with([&](ExportOptions& o) {
         crop(o);
         o.wrap = ExportWrap::CComment;
         o.encoding = TextEncoding::Utf8;
         o.lineEnd = LineEnd::Lf;
         o.trailer = false;
       }),
       false, "/*\n * A-B\n *\n *  \xc3\xa9   C\n */\n"},
      {"active area with a prefix", with([](ExportOptions& o) {
         // Without crop the whole 8 x 5 area is prefixed, so the blank rows above and below become
         // "--".
         o.wrap = ExportWrap::CommentPrefix;
         o.commentPrefix = "-- ";
         o.trailer = false;
       }),
       false, "--\r\n--   A-B\r\n--\r\n--    \xe9   C\r\n--\r\n"},
      {"empty, defaults", {}, true, "\r\n\r\n\r\n\r\n\r\n" + t + "\r\n"},
      {"empty, crop", with(crop), true, t + "\r\n"},
      {"empty, crop, no trailer", with([&](ExportOptions& o) {
         crop(o);
         o.trailer = false;
       }),
       true, ""},
      {"empty, crop, markdown, no trailer", with([&](ExportOptions& o) {
         crop(o);
         o.trailer = false;
         o.wrap = ExportWrap::Markdown;
       }),
       true, "```\r\n```\r\n"},
  };
  for (const Case& c : cases) {
    Grid grid = smallDrawing();
    // clear keeps the 8 x 5 active size, which is why the empty default case still writes five
    // line ends.
    if (c.emptyDrawing) grid.clear();
    EXPECT_EQ(exportText(grid, c.options), c.expected) << c.name;
  }
}

TEST(ExportOptions, CropFindsTheDrawingsBoundingBox) {
  Grid grid = smallDrawing();
  const CellArea area = exportArea(grid, ExportCrop::Drawing);
  EXPECT_EQ((std::array{area.left, area.top, area.columns, area.rows}), (std::array{2, 1, 6, 3}));
  grid.clear();
  grid.set(0, 0, ' ');  // a space holds no character
  // A space counts as empty, so a grid holding only a space has no bounding box and zero rows.
  EXPECT_EQ(exportArea(grid, ExportCrop::Drawing).rows, 0);
}

TEST(ExportOptions, WrapsThatWouldBreakOnTheDrawingsOwnCharacters) {
  Grid grid;
  grid.setActiveSize(10, 2);
  for (int c = 0; c < 4; ++c) grid.set(c, 0, '`');  // four backticks would close a ``` fence
  ExportOptions markdown = with([](ExportOptions& o) {
    o.crop = ExportCrop::Drawing;
    o.wrap = ExportWrap::Markdown;
    o.trailer = false;
    o.lineEnd = LineEnd::Lf;
  });
  // The fence of five backticks is longer than the drawing's run of four, so the Markdown wrap
  // gives no warning.
  EXPECT_EQ(exportText(grid, markdown), "`````\n````\n`````\n");
  EXPECT_EQ(exportWarning(grid, markdown), std::nullopt);

  grid.set(5, 1, '*');
  grid.set(6, 1, '/');
  ExportOptions c = markdown;
  c.wrap = ExportWrap::CComment;
  const auto warning = exportWarning(grid, c);
  ASSERT_TRUE(warning.has_value());
  EXPECT_NE(warning->find("*/"), std::string::npos);
  c.wrap = ExportWrap::CommentPrefix;
  EXPECT_EQ(exportWarning(grid, c), std::nullopt);
}

TEST(Windows1252, Utf8TextBecomesCellBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"// ", "// "},
      {"\xc2\xb5 \xe2\x82\xac", "\xb5 \x80"},  // micro sign and euro
      {"\xce\xa9", "?"},                       // omega has no byte
      {"\xe9t\xe9", "\xe9t\xe9"},              // not UTF-8: taken as it is
      {"\xc0\xaf", "\xc0\xaf"},                // an overlong form is not UTF-8
      {"\xe2\x82", "\xe2\x82"},                // cut short
  };
  // Valid UTF-8 becomes Windows-1252 bytes, a character with no byte becomes "?", and input that
  // is not valid UTF-8 is kept as it is.
  for (const auto& [in, out] : cases) EXPECT_EQ(utf8ToWindows1252(in), out) << in;
}

}  // namespace
}  // namespace ombrex
