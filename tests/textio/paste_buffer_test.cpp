#include "textio/paste_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "../support/grid_text.h"
#include "../support/temp_folder.h"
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
  EXPECT_EQ(pasteBufferFromClipboard("a\r\nb\rc\nd").lines, (PasteBuffer{"a", "b", "c", "d"}));
  EXPECT_EQ(pasteBufferFromClipboard("  x  \r\n\r\n").lines, (PasteBuffer{"  x  ", ""}));
  EXPECT_TRUE(pasteBufferFromClipboard("").lines.empty());

  EXPECT_EQ(pasteBufferFromClipboard(manyLines(150)).lines.size(), 150u);
  const PasteBuffer fromFile = pasteBufferFromFile(manyLines(150)).lines;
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
    EXPECT_EQ(pasteBufferFromFile(c.file).lines, (PasteBuffer{std::string(c.line)})) << c.file;
  }
}

// A drawing from another editor arrives with its lines as the lines and marks they stand for,
// column for column, from the clipboard and from a file alike; one note says what had no cell.
TEST(PasteBuffer, LineDrawingFromOtherEditorsKeepsItsColumns) {
  const std::string text = "┌──┐\r\n│R1├─→ 10kΩ\r\n└──┘ ✓\t\x01";
  const PasteBuffer lines = {"+--+", "|R1+-> 10k?", "+--+ ?  ?"};
  for (const PasteText& pasted : {pasteBufferFromClipboard(text), pasteBufferFromFile(text)}) {
    EXPECT_EQ(pasted.lines, lines);
    EXPECT_EQ(pasted.withoutCell, 2u);
    EXPECT_EQ(pasted.replacedControlBytes, 1u);
    EXPECT_EQ(pasteNote(pasted),
              "2 Zeichen ohne Zelle und 1 Steuerzeichen durch \"?\" ersetzt / 2 characters "
              "without a cell and 1 control character replaced by \"?\"");
  }
  EXPECT_EQ(pasteNote(pasteBufferFromClipboard("Ω")),
            "1 Zeichen ohne Zelle durch \"?\" ersetzt / 1 character without a cell replaced by "
            "\"?\"");
  EXPECT_EQ(pasteNote(pasteBufferFromClipboard("\x01")), replacedControlBytesNote(1));
  EXPECT_EQ(pasteNote(pasteBufferFromClipboard("+--+")), "");
}

TEST(PasteBuffer, NoControlByteOfAPasteOrATextFileReachesACommand) {
  // A tab expands to the next multiple of 8 columns; any other control byte becomes "?" and is
  // counted. The same for the clipboard and a file (after its decoding).
  const struct {
    std::string_view text;
    std::string_view line;
    std::size_t replaced;
  } cases[] = {
      {"a\tb", "a       b", 0},
      {"12345678\tx\t", "12345678        x       ", 0},
      {std::string_view("R\0"
                        "1",
                        3),
       "R?1", 1},
      {"\x1b[1m\x7f", "?[1m?", 2},
      {"4\xC2\xB5\t|", "4\xB5      |", 0},  // UTF-8 "µ" is one column before the tab
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    const PasteText file = pasteBufferFromFile(c.text);
    EXPECT_EQ(file.lines, PasteBuffer{std::string(c.line)});
    EXPECT_EQ(file.replacedControlBytes, c.replaced);
    if (c.text.find('\xC2') == std::string_view::npos) {
      const PasteText clipboard = pasteBufferFromClipboard(c.text);
      EXPECT_EQ(clipboard.lines, PasteBuffer{std::string(c.line)});
      EXPECT_EQ(clipboard.replacedControlBytes, c.replaced);
    }
    for (const std::string& command : pasteCommands(file.lines, 0, 0)) {
      EXPECT_TRUE(std::none_of(command.begin(), command.end(), [](char ch) {
        return static_cast<unsigned char>(ch) < 0x20;
      })) << command;
    }
  }
  EXPECT_EQ(replacedControlBytesNote(2),
            "2 Steuerzeichen durch \"?\" ersetzt / 2 control "
            "characters replaced by \"?\"");
}

TEST(PasteBuffer, ATextFileReadInPiecesGivesWhatItsBytesGive) {
  // The reader takes 64 KB at a time: a CR LF, a UTF-8 character and the stray byte that makes
  // a file Windows-1252 can each fall on a boundary or far past the lines kept.
  testing_support::TempFolder folder;
  const std::string filler = std::string(65535 - 5, 'x') + "\r\n";  // lines end across 64 KB
  const std::string files[] = {
      filler.substr(0, 65534) + "\r\nnext\r\n",
      std::string(65535, 'a') + "\xC2\xB5 mu\n",  // "µ" split by the piece boundary
      manyLines(150) + std::string(200000, 'z') + "\xFC",
      manyLines(150) + std::string(200000, 'z') + "\xC2\xB5",
      "\xC2\xB5" + std::string(5000, 'w') + "\xC2\xB5\n",  // cut past the widest drawing
      "no end",
  };
  for (const std::string& bytes : files) {
    SCOPED_TRACE(bytes.size());
    const std::filesystem::path path = folder.path() / "t.txt";
    std::ofstream(path, std::ios::binary) << bytes;
    const PasteFileRead read = readPasteFile(path);
    ASSERT_TRUE(read.ok) << read.error;
    const PasteText whole = pasteBufferFromFile(bytes);
    EXPECT_EQ(read.text.lines, whole.lines);
    ASSERT_FALSE(whole.lines.empty());
    EXPECT_LE(whole.lines[0].size(), kMaxFilePasteLineBytes);
  }
  EXPECT_EQ(pasteBufferFromFile("\xC2\xB5" + std::string(5000, 'w')).lines[0].substr(0, 2),
            "\xB5w");
}

TEST(PasteBuffer, DropWritesNonBlanksInsideTheAreaAndRecordsEachRunOfThem) {
  // The spaces of the block leave the cell beneath as it is, on the drop and on every replay.
  Document document;
  document.replace({"char:124,6,2"}, Step::Reset);
  document.replay();
  dropPasteBuffer(document, {"A B", "", "  LONG LINE"}, 5, 2);
  EXPECT_EQ(gridText(document.grid(), 5, 2, 7, 2), "A|B");
  EXPECT_EQ(document.commands(), (CommandList{"char:124,6,2", "text:A,5,2", "text:B,7,2",
                                              "text:LONG,7,4", "text:LINE,12,4"}));
  const Grid dropped = document.grid();
  document.replay();
  EXPECT_EQ(document.grid(), dropped);

  // Cut at the last active column in the grid; the command keeps the whole line.
  document.replace({}, Step::Reset);
  dropPasteBuffer(document, {"XYZ"}, 70, 0);
  EXPECT_EQ(gridText(document.grid(), 69, 0, 72, 0), ".XY.");
  EXPECT_EQ(document.commands(), CommandList{"text:XYZ,70,0"});

  // A line wholly outside the active area writes nothing and is still recorded.
  document.replace({}, Step::Reset);
  const Grid before = document.grid();
  dropPasteBuffer(document, {"far", "away"}, 72, 35);
  EXPECT_EQ(document.grid(), before);
  EXPECT_EQ(document.commands(), (CommandList{"text:far,72,35", "text:away,72,36"}));
}

TEST(PasteBuffer, DropRecordsOnlyWhatACommandCanCarry) {
  // 300 lines from row 0: rows beyond 255 cannot be written in a command, and a replay would
  // stop at such a line, so they are left out.
  Document document;
  dropPasteBuffer(document, pasteBufferFromClipboard(manyLines(300)).lines, 0, 0);
  ASSERT_EQ(document.commands().size(), 2 * 256u);
  EXPECT_EQ(document.commands().back(), "text:256,5,255");

  // A line is recorded with the characters that can land in the 200 grid columns, so the
  // replay (which reads 255 characters of a line) still finds its position.
  document.replace({}, Step::Reset);
  dropPasteBuffer(document, {std::string(300, 'w')}, 10, 3);
  EXPECT_EQ(document.commands(), CommandList{"text:" + std::string(190, 'w') + ",10,3"});
  document.setActiveSize(200, 70);
  EXPECT_FALSE(document.replay().stopped);
  EXPECT_EQ(document.grid().at(199, 3), 'w');

  // A command holds at most 21 commas: a line with more is recorded in pieces, each cut before
  // a comma and placed at its own column, which replay to the same cells.
  std::string csv = "v";
  for (int i = 1; i <= 45; ++i) csv += "," + std::to_string(i % 10);
  document = {};
  dropPasteBuffer(document, {csv}, 4, 1);
  ASSERT_EQ(document.commands().size(), 3u);
  EXPECT_EQ(document.commands()[0], "text:" + csv.substr(0, 39) + ",4,1");
  EXPECT_EQ(document.commands()[1], "text:" + csv.substr(39, 38) + ",43,1");
  const Grid dropped = document.grid();
  EXPECT_FALSE(document.replay().stopped);
  EXPECT_EQ(document.grid(), dropped);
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
