#include "textio/paste_buffer.h"

#include <gtest/gtest.h>

#include <string>

#include "../support/grid_text.h"
#include "editor/paste_preview.h"

namespace ombrex {
namespace {

using testing_support::gridText;

std::string manyLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

TEST(PasteBuffer, LinesEndAtCrLfCrOrLfAndFilesKeepTheFirstHundred) {
  EXPECT_EQ(pasteBufferFromClipboard("a\r\nb\rc\nd"), (PasteBuffer{"a", "b", "c", "d"}));
  EXPECT_EQ(pasteBufferFromClipboard("  x  \r\n\r\n"), (PasteBuffer{"  x  ", ""}));
  EXPECT_TRUE(pasteBufferFromClipboard("").empty());

  EXPECT_EQ(pasteBufferFromClipboard(manyLines(150)).size(), 150u);
  const PasteBuffer fromFile = pasteBufferFromFile(manyLines(150));
  ASSERT_EQ(fromFile.size(), 100u);
  EXPECT_EQ(fromFile.back(), "line 100");
}

TEST(PasteBuffer, AFileInUtf8BecomesCellsAndAnyOtherFileIsWindows1252) {
  struct Case {
    std::string_view file;
    std::string_view line;
  };
  const Case cases[] = {
      {"R1 4\xC2\xB5"
       "7",
       "R1 4\xB5"
       "7"},                      // UTF-8 "µ" is one cell, not "Âµ"
      {"10 k\xCE\xA9", "10 k?"},  // "Ω" has no cell
      {"\xEF\xBB\xBF"
       "BOM",
       "BOM"},  // the byte order mark is not text
      {"4\xB5"
       "7 \xE4",
       "4\xB5"
       "7 \xE4"},                        // not UTF-8: Windows-1252 as before
      {"\xC3\xBC\xFC", "\xC3\xBC\xFC"},  // one stray byte makes all of it Windows-1252
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pasteBufferFromFile(c.file), (PasteBuffer{std::string(c.line)})) << c.file;
  }
}

TEST(PasteBuffer, DropWritesNonBlanksInsideTheAreaAndRecordsEachRunOfThem) {
  // The spaces of the block leave the cell beneath as it is, on the drop and on every replay.
  Document document;
  document.commands = {"char:124,6,2"};
  replay(document);
  dropPasteBuffer(document, {"A B", "", "  LONG LINE"}, 5, 2);
  EXPECT_EQ(gridText(document.grid, 5, 2, 7, 2), "A|B");
  EXPECT_EQ(document.commands, (CommandList{"char:124,6,2", "text:A,5,2", "text:B,7,2",
                                            "text:LONG,7,4", "text:LINE,12,4"}));
  const Grid dropped = document.grid;
  replay(document);
  EXPECT_EQ(document.grid, dropped);

  // Cut at the last active column in the grid; the command keeps the whole line.
  document.commands.clear();
  dropPasteBuffer(document, {"XYZ"}, 70, 0);
  EXPECT_EQ(gridText(document.grid, 69, 0, 72, 0), ".XY.");
  EXPECT_EQ(document.commands, CommandList{"text:XYZ,70,0"});

  // A line wholly outside the active area writes nothing and is still recorded.
  document.commands.clear();
  const Grid before = document.grid;
  dropPasteBuffer(document, {"far", "away"}, 72, 35);
  EXPECT_EQ(document.grid, before);
  EXPECT_EQ(document.commands, (CommandList{"text:far,72,35", "text:away,72,36"}));
}

TEST(PasteBuffer, DropRecordsOnlyWhatACommandCanCarry) {
  // 300 lines from row 0: rows beyond 255 cannot be written in a command, and a replay would
  // stop at such a line, so they are left out.
  Document document;
  dropPasteBuffer(document, pasteBufferFromClipboard(manyLines(300)), 0, 0);
  ASSERT_EQ(document.commands.size(), 2 * 256u);
  EXPECT_EQ(document.commands.back(), "text:256,5,255");

  // A line is recorded with the characters that can land in the 200 grid columns, so the
  // replay (which reads 255 characters of a line) still finds its position.
  document.commands = {};
  dropPasteBuffer(document, {std::string(300, 'w')}, 10, 3);
  EXPECT_EQ(document.commands, CommandList{"text:" + std::string(190, 'w') + ",10,3"});
  document.grid.setActiveSize(200, 70);
  EXPECT_FALSE(replay(document).stopped);
  EXPECT_EQ(document.grid.at(199, 3), 'w');

  // A command holds at most 21 commas: a line with more is recorded in pieces, each cut before
  // a comma and placed at its own column, which replay to the same cells.
  std::string csv = "v";
  for (int i = 1; i <= 45; ++i) csv += "," + std::to_string(i % 10);
  document = {};
  dropPasteBuffer(document, {csv}, 4, 1);
  ASSERT_EQ(document.commands.size(), 3u);
  EXPECT_EQ(document.commands[0], "text:" + csv.substr(0, 39) + ",4,1");
  EXPECT_EQ(document.commands[1], "text:" + csv.substr(39, 38) + ",43,1");
  const Grid dropped = document.grid;
  EXPECT_FALSE(replay(document).stopped);
  EXPECT_EQ(document.grid, dropped);
}

TEST(PasteBuffer, PreviewLeavesBlanksAndTheLastActiveColumnOut) {
  Grid grid;
  Screen screen;
  grid.set(1, 0, '|');
  screen.fullRepaint(grid);
  drawPasteBufferPreview(screen, grid, {"A BCD", "", "E"}, 0, 0);
  EXPECT_EQ(screen.cell(0, 0).ch, 'A');
  EXPECT_EQ(screen.cell(1, 0).ch, '|');
  EXPECT_EQ(screen.cell(4, 0).ch, 'D');
  EXPECT_EQ(screen.cell(0, 2).ch, 'E');
  EXPECT_EQ(grid.at(0, 0), 0);

  Screen edge;
  drawPasteBufferPreview(edge, grid, {"XYZ"}, 69, 35);
  EXPECT_EQ(edge.cell(69, 35).ch, 'X');
  EXPECT_EQ(edge.cell(70, 35).ch, 'Y');
  EXPECT_EQ(edge.cell(71, 35).ch, 0) << "the last active column is never stamped";
}

TEST(PasteBuffer, GridRectangleReadsEmptyCellsAsSpaces) {
  Grid grid;
  grid.set(3, 2, 'a');
  grid.set(5, 3, 'b');
  EXPECT_EQ(copyGridRectangle(grid, 2, 2, 5, 3), (PasteBuffer{" a  ", "   b"}));
}

}  // namespace
}  // namespace ombrex
