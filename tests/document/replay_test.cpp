/*
 * Tests how a document replays its command list into the grid. Texts, chars and symbols are
 * clipped to the active area, and unreadable symbol commands are only reported, while other faults
 * stop the replay at their line. Shifts move rows and columns, and undo or a smaller active size
 * change what the next replay leaves. Most tests build a document with documentWith, which loads
 * three letter-block symbols and then replaces the list, and compare cells through gridText or
 * against a second document. Two tests use seeded random lists to check undo and the status panels
 * against the same commands replayed or drawn another way.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "../support/grid_text.h"
#include "document/command.h"
#include "document/document.h"
#include "lines/magline.h"

namespace ombrex {
namespace {

using testing_support::gridText;

// A library of three symbols; symbol 3 is a 9 x 6 block of letters so clipping shows.
SymbolTable testSymbols() {
  SymbolTable table;
  for (int n = 1; n <= 3; ++n) {
    Symbol symbol;
    symbol.name = "S" + std::to_string(n);
    for (int o = 0; o < 4; ++o) {
      for (int r = 0; r < kBlockRows; ++r) {
        for (int c = 0; c < kBlockColumns; ++c) {
          // Column c holds 'A' + c in every row of all four blocks, so a full stamped row reads
          // ABCDEFGHI and a mirrored one IHGFEDCBA, as the symbol tests expect.
          symbol.blocks[o].set(c, r, static_cast<std::uint8_t>('A' + c));
        }
      }
    }
    table.append(symbol);
  }
  return table;
}

Document documentWith(CommandList commands) {
  Document document;
  document.setSymbols(testSymbols());
  document.replace(std::move(commands), Step::Reset);
  return document;
}

TEST(Replay, EmptyListGivesEmptyGridAndEmptiesCellsOutsideTheActiveArea) {
  Document document;
  // A cell typed far outside the default 72 x 36 area must be emptied by the replay, so the result
  // equals a fresh Grid.
  document.typeCell(150, 60, 'x');
  const ReplayResult result = document.replay();
  EXPECT_TRUE(result.messages.empty());
  EXPECT_EQ(document.grid(), Grid{});
}

TEST(Replay, TextAndCharWriteCellsClippedToTheActiveArea) {
  Document document = documentWith({
      "text:a,b,c,4,5", "text:  ,4,6", "char:43,7,7", "char:88,4,8", "char:0,4,8",
      "text:0123456789,68,9",  // cut at the last active column, not wrapped
      "text:zz,0,36",          // below the active rows: nothing
      "char:43,72,1",          // beyond the active columns: nothing
  });
  // This typed bar sits under the second text, whose two spaces overwrite it, so the second
  // expected row shows only spaces there.
  document.typeCell(5, 6, '|');
  ASSERT_TRUE(document.replay().messages.empty());
  // gridText shows an empty cell as a dot: row 8 stays empty because char 0 at (4,8) empties the X
  // written just before it, and the commas of a,b,c stay part of the text.
  EXPECT_EQ(gridText(document.grid(), 3, 5, 9, 8),
            ".a,b,c.\n"
            ".  ....\n"
            "....+..\n"
            ".......");
  // The ten-digit text from column 68 keeps only 0123 in columns 68 to 71, and nothing wraps into
  // column 72.
  EXPECT_EQ(gridText(document.grid(), 66, 9, 71, 9), "..0123");
  EXPECT_EQ(document.grid().at(72, 9), 0);
  EXPECT_EQ(document.grid().at(0, 36), 0);
}

TEST(Replay, SpacesOfTextBlankTheCellsBeneath) {
  Document document = documentWith({"text:XXXX,4,5", "text:  ,4,5"});
  document.replay();
  // The later text's two spaces replace the first two X's, so spaces are written rather than
  // skipped.
  EXPECT_EQ(gridText(document.grid(), 4, 5, 7, 5), "  XX");
}

TEST(Replay, CompStampsClipsAndSkips) {
  Document document = documentWith({
      "comp:3,1,70,10,n,X",   // only the first two columns fit in 72
      "comp:3,1,72,10,n,X",   // outside: nothing, even if S is bad
      "comp:99,9,72,10,n,X",  // outside the active area the numbers are not checked
      "comp:3,1,10,10,x,X",   // unknown flag: nothing, no message
      "comp:3,1,,20,n,X",     // empty column counts as 0
      "comp:50,1,30,30,n,X",  // no such symbol loaded: nothing, no stop
      "comp:3,1,60,0,s,X",    // mirrored
  });
  const ReplayResult result = document.replay();
  EXPECT_TRUE(result.messages.empty());
  // Symbol 3 at column 70 keeps only A and B in columns 70 and 71; column 69 stays empty.
  EXPECT_EQ(gridText(document.grid(), 69, 10, 71, 10), ".AB");
  EXPECT_EQ(document.grid().at(10, 10), 0);
  // The empty column of the fifth comp reads as 0, so its whole row of nine letters starts at
  // column 0 in row 20.
  EXPECT_EQ(gridText(document.grid(), 0, 20, 8, 20), "ABCDEFGHI");
  // The s flag mirrors the block, so the row stamped at column 60 reads backwards.
  EXPECT_EQ(gridText(document.grid(), 60, 0, 68, 0), "IHGFEDCBA");
  // Symbol 50 is not among the three loaded, so its cell stays empty and, as the empty message
  // list shows, nothing is reported.
  EXPECT_EQ(document.grid().at(30, 30), 0);
}

TEST(Replay, UnreadableCompIsReportedAndTheReplayGoesOn) {
  Document document =
      documentWith({"comp:3,1,10,,n,X", "char:43,1,1", "comp:3,1,,4", "char:43,2,2"});
  const ReplayResult result = document.replay();
  EXPECT_FALSE(result.stopped);
  // Only the two comps with a missing field give a message, and both chars after them are still
  // drawn.
  ASSERT_EQ(result.messages.size(), 2u);
  // The message names the line counted from 1, first in German and then in English, joined by a
  // carriage return.
  EXPECT_EQ(result.messages[0],
            "Zeile 1: comp:3,1,10,,n,X ist kein gültiges Zeichen-Kommando...\r"
            "Line 1: comp:3,1,10,,n,X is not a valid symbol command...");
  EXPECT_EQ(result.messages[1].substr(0, 8), "Zeile 3:");
  EXPECT_EQ(document.grid().at(1, 1), '+');
  EXPECT_EQ(document.grid().at(2, 2), '+');
}

// badLine goes third in the list; mentions is text that the single stop message must contain.
struct StopCase {
  std::string badLine;
  std::string mentions;
};

class ReplayStops : public testing::TestWithParam<StopCase> {};

TEST_P(ReplayStops, AtTheOffendingLineKeepingEarlierLines) {
  // The second line is no command, yet it gives neither a stop nor a message, so the stop comes at
  // the third line: stoppedAtLine is the zero-based 2, while the message says Zeile 3.
  Document document =
      documentWith({"char:65,1,1", "hello, ignored", GetParam().badLine, "char:66,2,2"});
  const ReplayResult result = document.replay();
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.stoppedAtLine, 2u);
  ASSERT_EQ(result.messages.size(), 1u);
  EXPECT_NE(result.messages[0].find(GetParam().mentions), std::string::npos) << result.messages[0];
  EXPECT_NE(result.messages[0].find("Zeile 3"), std::string::npos) << result.messages[0];
  // The cell drawn before the stop stays, and the char after it is never drawn.
  EXPECT_EQ(document.grid().at(1, 1), 'A');
  EXPECT_EQ(document.grid().at(2, 2), 0);
}

// The shift cases show that a row shift of 70 or a column shift of 200 stops the replay. The
// symbol cases show that symbol 61 or 0, or block 5, stops it, unlike the silent symbol 50 above.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayStops,
    testing::Values(StopCase{"line:x,0,5,20,5", "'x'"}, StopCase{"rect:0,1,2,300,4", "'300'"},
                    StopCase{"char:43,7", "char:43,7"}, StopCase{"IROW:abc", "'abc'"},
                    StopCase{"IROW:70", "70"}, StopCase{"DCOL:200", "200"},
                    StopCase{"comp:61,1,5,5,n,X", "61"}, StopCase{"comp:3,5,5,5,n,X", "5"},
                    StopCase{"comp:0,1,5,5,n,X", "0"},
                    // The line is shown as UTF-8 whatever the fault: a name in Windows-1252.
                    StopCase{"comp:61,1,5,5,n,4\xb5"
                             "F",
                             "4\xc2\xb5"
                             "F"},
                    StopCase{"comp:3,5,5,5,n,\xb5", "n,\xc2\xb5"},
                    StopCase{"text:" + std::string(22, ',') + "1,1", "21"}));

TEST(Replay, ShiftsMoveRowsAndColumnsOfTheActiveArea) {
  Document document = documentWith({"text:abc,0,0", "text:def,0,1", "IROW:0"});
  document.replay();
  // IROW:0 pushes every row down by one, so abc moves to row 1, def to row 2, and row 0 empties.
  EXPECT_EQ(gridText(document.grid(), 0, 0, 2, 2), "...\nabc\ndef");

  document.replace({"text:abc,0,0", "text:xyz,0,35", "DROW:35", "ICOL:1", "DCOL:0"}, Step::Reset);
  document.replay();
  // Traced: abc in columns 0 to 2; ICOL:1 gives a, blank, b, c; DCOL:0 drops the a, leaving .bc.
  // Row 35, which held xyz, is emptied by DROW:35.
  EXPECT_EQ(gridText(document.grid(), 0, 0, 3, 0), ".bc.");
  EXPECT_EQ(gridText(document.grid(), 0, 35, 3, 35), "....");

  // Beyond the active size but inside the storage: insert empties that row, delete empties the
  // last active row.
  document.replace({"text:abc,0,35", "IROW:50", "DROW:60"}, Step::Reset);
  document.replay();
  EXPECT_EQ(gridText(document.grid(), 0, 35, 2, 35), "...");
}

TEST(Replay, UndoAfterInsertRowRestoresTheRows) {
  Document document = documentWith({"text:abc,0,0", "text:last,0,35", "IROW:0"});
  document.replay();
  // Row 35 is the last of the 36 active rows, so IROW:0 pushes the text last out of the area.
  EXPECT_EQ(document.grid().at(0, 35), 0);  // the last row fell off
  // Undo drops the IROW, and the grid shows both texts again, including the row that fell off.
  document.undo();
  EXPECT_EQ(document.commands().size(), 2u);
  EXPECT_EQ(gridText(document.grid(), 0, 35, 3, 35), "last");
  EXPECT_EQ(document.grid().at(0, 0), 'a');
  document.replace({}, Step::Reset);
  // Undo on an empty list gives no message.
  EXPECT_TRUE(document.undo().messages.empty());
}

TEST(Replay, MoreThan65536LinesAreNotReplayed) {
  // A list of exactly kMaxReplayLines lines still replays; one line more makes replace stop with
  // one message and leave an empty grid.
  CommandList commands(kMaxReplayLines, "char:43,1,1");
  Document document = documentWith(commands);
  EXPECT_FALSE(document.replay().stopped);
  EXPECT_EQ(document.grid().at(1, 1), '+');
  CommandList longer = document.commands();
  longer.push_back("char:43,2,2");
  const ReplayResult result = document.replace(std::move(longer));
  EXPECT_TRUE(result.stopped);
  ASSERT_EQ(result.messages.size(), 1u);
  EXPECT_EQ(document.grid(), Grid{});
}

TEST(Replay, ShrinkingTheActiveSizeDropsCellsOnTheNextReplay) {
  Document document = documentWith({"text:far,150,60"});
  document.setActiveSize(200, 70);
  document.replay();
  EXPECT_EQ(document.grid().at(150, 60), 'f');
  // Setting the size alone does not replay, so the cell at (150,60) stays stored until the next
  // replay clears everything outside 72 x 36.
  document.setActiveSize(72, 36);
  EXPECT_EQ(document.grid().at(150, 60), 'f');  // kept, only hidden
  document.replay();
  EXPECT_EQ(document.grid().at(150, 60), 0);
}

TEST(Replay, RepaintsTheScreenFromTheGrid) {
  Document document = documentWith({"text:hi,3,4"});
  document.replay();
  EXPECT_EQ(document.screen.cell(3, 4).ch, 'h');
  // The dirty rectangle spans the whole active area, columns 0 to 71 and rows 0 to 35.
  EXPECT_EQ(document.screen.dirty(), (CellRect{0, 0, 71, 35}));
}

// Random valid command lists: undo after N + 1 commands gives the grid of the first N.
TEST(Replay, UndoEqualsTheReplayOfTheShorterList) {
  // A fixed seed makes every run draw the same forty rounds.
  std::mt19937 random(12345);
  auto number = [&](int below) { return static_cast<int>(random() % below); };
  auto randomCommand = [&]() -> std::string {
    // Coordinates reach 79 and 39, beyond the default 72 x 36, so clipping and shifts beyond the
    // active area are exercised; each command must still replay without a message.
    const int x1 = number(80), y1 = number(40), x2 = number(80), y2 = number(40);
    switch (number(11)) {
      case 0:
        return formatComp(1 + number(3), 1 + number(4), x1, y1, number(2) == 0, "S");
      case 1:
        return formatText("R" + std::to_string(number(100)) + ", 4k7", x1, y1);
      case 2:
        return formatChar(static_cast<std::uint8_t>(33 + number(90)), x1, y1);
      case 3:
        return formatShift(CommandKind::InsertRow, y1);
      case 4:
        return formatShift(CommandKind::DeleteRow, y1);
      case 5:
        return formatShift(CommandKind::InsertColumn, x1);
      case 6:
        return formatShift(CommandKind::DeleteColumn, x1);
      case 7:
        return formatTwoPoint(CommandKind::Rect, 0, x1, y1, x2, y2);
      case 8:
        return formatTwoPoint(CommandKind::Line, "\0o+'"[number(4)], x1, y1, x2, y2);
      case 9:
        return formatTwoPoint(CommandKind::MagLine, number(2), x1, y1, x2, y2);
      default:
        return formatTwoPoint(CommandKind::DirLine, 0, x1, y1, x2, y2);
    }
  };
  for (int round = 0; round < 40; ++round) {
    CommandList commands;
    // n may be 0, so the shorter list can be empty, and undo must then give an empty grid.
    const int n = number(30);
    for (int i = 0; i < n; ++i) commands.push_back(randomCommand());
    Document shorter = documentWith(commands);
    ASSERT_TRUE(shorter.replay().messages.empty());
    commands.push_back(randomCommand());
    Document longer = documentWith(commands);
    ASSERT_TRUE(longer.replay().messages.empty()) << commands.back();
    longer.undo();
    // Undoing the one added command must give exactly the grid of replaying the shorter list from
    // scratch.
    ASSERT_EQ(longer.grid(), shorter.grid()) << "after undoing " << commands.back();
  }
}

// The status panels after a replay are those of the last MagLines that ran, as if every MagLine
// had written its texts, also when the replay stops before the last MagLines of the list.
TEST(Replay, StatusPanelsShowTheLastMagLinesThatRan) {
  std::mt19937 random(777);
  auto number = [&](int below) { return static_cast<int>(random() % below); };
  MagLineTable table;
  MagLineEntry entry;
  // The replayed document gets a one-entry table, with every matrix cell '-' and start char '+',
  // and the drawing loop below uses the same table.
  entry.matrix.fill('-');
  entry.startChar = '+';
  table.entries[0] = entry;
  table.count = 1;
  for (int round = 0; round < 60; ++round) {
    CommandList commands;
    const int n = 1 + number(12);
    for (int i = 0; i < n; ++i) {
      // The random first field is 0, 1 or 2; the loop below sends any non-zero value to the
      // table-driven MagLine.
      commands.push_back(number(8) == 0
                             ? std::string("MagL:1,999,0,0,0")  // stops the replay
                             : formatTwoPoint(CommandKind::MagLine, number(3), number(30),
                                              number(20), number(30), number(20)));
    }
    Document replayed = documentWith(commands);
    replayed.setMagLines(table);
    replayed.replay();

    // A second document draws the same commands straight onto a separate grid through a canvas,
    // writing each report to its own status panels.
    Document drawn = documentWith({});
    Grid grid;
    Canvas canvas(grid, drawn.screen, drawn.metrics);
    for (const std::string_view line : commands) {
      const ParsedCommand parsed = parseCommand(line);
      // Stopping at the first line parseCommand refuses mirrors the replay, which draws nothing
      // after its stop.
      if (parsed.status != ParseStatus::Ok) break;
      const auto& v = parsed.command.numbers;
      // A non-zero first number draws through the table; zero draws with DrawMagLineFixed, which
      // takes no table.
      if (v[0] != 0) {
        showMagLineReport(drawn.status,
                          DrawMagLine(canvas, table, v[1], v[2], v[3], v[4], Write::Yes),
                          drawn.languageNumber);
      } else {
        showMagLineReport(drawn.status,
                          DrawMagLineFixed(canvas, v[1], v[2], v[3], v[4], Write::Yes),
                          drawn.languageNumber);
      }
    }
    // Only the MagLine start and end panels are compared.
    for (const StatusPanel panel : {StatusPanel::MagLineStart, StatusPanel::MagLineEnd}) {
      ASSERT_EQ(replayed.status.panelText(panel), drawn.status.panelText(panel))
          << "panel " << static_cast<int>(panel) << " after\n"
          << commands;
    }
  }
}

}  // namespace
}  // namespace ombrex
