/*
 * Checks the default text export: exportText writes every active row with trailing spaces trimmed
 * and cells beyond the active width dropped, each ended by CR LF, then the trailer; clipboardLines
 * stops after the last non-empty row.
 */
#include "textio/ascii_text.h"

#include <gtest/gtest.h>

#include "base/version.h"

namespace ombrex {
namespace {

TEST(AsciiText, ExportWritesEveryActiveRowTrimmedThenTheTrailer) {
  Grid grid;
  grid.set(3, 1, 'X');
  grid.set(5, 1, ' ');   // a trailing space never reaches the text
  grid.set(80, 1, 'Y');  // outside the active area
  // Row 0 is empty and row 1 reads three spaces then X; rows 2 to 35 complete the 36 active rows.
  std::string expected = "\r\n   X\r\n";
  for (int r = 2; r < 36; ++r) expected += "\r\n";
  expected += trailerLine() + "\r\n";
  EXPECT_EQ(exportText(grid), expected);
  EXPECT_EQ(trailerLine(), "(created by " + std::string(kDatedName) + " https://ombrex.org)");

  const std::vector<std::string> clip = clipboardLines(grid);
  EXPECT_EQ(clip, (std::vector<std::string>{"", "   X", trailerLine()}));
}

TEST(AsciiText, EmptyDrawingCopiesOnlyTheTrailer) {
  Grid grid;
  EXPECT_EQ(clipboardLines(grid), std::vector<std::string>{trailerLine()});
  std::string expected;
  for (int r = 0; r < 36; ++r) expected += "\r\n";
  EXPECT_EQ(exportText(grid), expected + trailerLine() + "\r\n");
}

}  // namespace
}  // namespace ombrex
