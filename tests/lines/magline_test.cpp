/*
 * Tests DrawMagLine, which joins two cells with a horizontal and a vertical leg and takes its end
 * characters from MagLineTable entries; DrawMagLineFixed, which picks them by built-in rules
 * instead; and showMagLineReport, which writes the result of either into the start and end status
 * panels. Each test draws on a fresh Drawing: Write::Yes stores the cells in the grid, while
 * Write::No only paints the screen. A corner is drawn as '.' or ''' and a leg that crosses a wire
 * hops it with ')'.
 */
#include "lines/magline.h"

#include <gtest/gtest.h>

#include "line_test_support.h"

namespace ombrex {
namespace {

using testing::Drawing;
using testing::filledCells;
using testing::gridRows;
using testing::paint;
using testing::screenRows;
using Rows = std::vector<std::string>;

// The language number for English panel texts; number 1 gives the German texts checked in the last
// test.
constexpr int kEnglish = 2;

MagLineTable tableOf(std::string_view lines) {
  return parseMagLineTable(lines).table;
}

// Entry 0 has direction 0, horizontal first, and entry 1 has direction 1, so the end reached by a
// vertical leg takes entry 1.
const MagLineTable kPlusTable = tableOf("xxxxxxxxx0+\nxxxxxxxxx1+\n");
// The same text as the example file of the table tests, heading line included, which the parser
// skips.
const MagLineTable kExampleTable = tableOf(
    "MagLine table\r\nxxx-  xxx0-\r\nx|x   xxx1+\r\nxxxx xxxx2o\r\nxxxxxxxxx0-\r\nxxxxxxxxx1|\r\n");

// From (2, 2) to (9, 5) the horizontal leg (7 cells) comes first: '+' at the start, dashes up to
// the corner '.' at (9, 2), then the vertical leg ending in '+' from entry 1.
TEST(DrawMagLine, EndCharactersLegsAndCorner) {
  Drawing d;
  showMagLineReport(d.status, DrawMagLine(d.canvas, kPlusTable, 2, 2, 9, 5, Write::Yes), kEnglish);
  EXPECT_EQ(gridRows(d.grid, 2, 2, 9, 5), (Rows{"+------.", "       |", "       |", "       +"}));
  EXPECT_EQ(d.status.panelText(StatusPanel::MagLineStart), "Start '+' (entry 0), horizontal first");
  EXPECT_EQ(d.status.panelText(StatusPanel::MagLineEnd), "End '+' (entry 1), arrives vertically");
}

// The dashes at columns 2 to 4 put a '-' left of (5, 5), so entry 0 ("xxx-  xxx") matches the
// empty start cell.
TEST(DrawMagLine, ReadsTheNeighbourhoodWithTheExampleTable) {
  Drawing d;
  paint(d.grid, 2, 5, {"---"});
  // Starts after a horizontal wire: "-", horizontal first; the end is reached vertically.
  showMagLineReport(d.status, DrawMagLine(d.canvas, kExampleTable, 5, 5, 10, 8, Write::Yes),
                    kEnglish);
  EXPECT_EQ(gridRows(d.grid, 2, 5, 10, 8),
            (Rows{"--------.", "        |", "        |", "        |"}));
  EXPECT_EQ(d.status.panelText(StatusPanel::MagLineStart), "Start '-' (entry 0), horizontal first");
  EXPECT_EQ(d.status.panelText(StatusPanel::MagLineEnd), "End '|' (entry 4), arrives vertically");

  // Starts below a vertical wire: "+", vertical first; the end is reached horizontally.
  Drawing below;
  // Here nothing lies to the left of (5, 5) but a '|' lies above it, so entry 0 fails and entry 1
  // gives '+' and a vertical first leg; the end, arriving horizontally, takes entry 3.
  paint(below.grid, 5, 3, {"|", "|"});
  showMagLineReport(below.status, DrawMagLine(below.canvas, kExampleTable, 5, 5, 9, 8, Write::Yes),
                    kEnglish);
  EXPECT_EQ(gridRows(below.grid, 5, 3, 9, 8),
            (Rows{"|    ", "|    ", "+    ", "|    ", "|    ", "'----"}));
  EXPECT_EQ(below.status.panelText(StatusPanel::MagLineEnd),
            "End '-' (entry 3), arrives horizontally");
}

// With both points on one cell, the stored 'S' makes entry 0's space centre fail at the end
// search, so entry 1 gives 'E', which replaces it.
TEST(DrawMagLine, SameCellTheEndEntrySeesTheStoredStartChar) {
  const MagLineTable table = tableOf("xxxx xxxx1S\nxxxxxxxxx1E\n");
  Drawing d;
  showMagLineReport(d.status, DrawMagLine(d.canvas, table, 5, 5, 5, 5, Write::Yes), kEnglish);
  EXPECT_EQ(gridRows(d.grid, 5, 5, 5, 5), (Rows{"E"}));
  EXPECT_EQ(filledCells(d.grid), 1);
  EXPECT_EQ(d.status.panelText(StatusPanel::MagLineEnd), "End 'E' (entry 1), arrives vertically");

  // A preview stores nothing, so the end search still sees the empty cell.
  Drawing preview;
  // In the preview the cell is still empty when the end is searched, so entry 0 matches again and
  // the screen shows 'S'.
  DrawMagLine(preview.canvas, table, 5, 5, 5, 5, Write::No);
  EXPECT_EQ(screenRows(preview.screen, 5, 5, 5, 5), (Rows{"S"}));
  EXPECT_EQ(filledCells(preview.grid), 0);
}

// The picture rows cover columns 3 to 8 and rows 3 to 7 and are padded with spaces to six cells
// before comparing.
struct LegsCase {
  const char* name;
  const char* table;
  int x1, y1, x2, y2;
  Rows picture;  // columns 3..8, rows 3..7
  const char* startPanel;
};

// With an empty table the end cells stay blank, so adjacent cells show only the corner; direction
// 2 and the digit 5 both pick the longer leg first, and equal legs, as in 3 x 3, go horizontal.
TEST(DrawMagLine, CornersAndStartDirections) {
  // clang-format off
  const LegsCase cases[] = {
      {"adjacent cells: only the corner", "", 3, 3, 4, 4,
       {" .", "", "", "", ""}, "Start: no entry, horizontal first"},
      {"adjacent in a row: nothing", "", 3, 3, 4, 3,
       {"", "", "", "", ""}, "Start: no entry, horizontal first"},
      {"horizontal, vertical first: the corner replaces the start char", "xxxxxxxxx1S", 3, 3, 8, 3,
       {"'----", "", "", "", ""}, "Start 'S' (entry 0), vertical first"},
      {"horizontal first: no corner, the entry serves the end too", "xxxxxxxxx0S", 3, 3, 8, 3,
       {"S----S", "", "", "", ""}, "Start 'S' (entry 0), horizontal first"},
      {"longest leg first, a tie goes horizontal", "xxxxxxxxx2o", 3, 3, 6, 6,
       {"o--.", "   |", "   |", "", ""}, "Start 'o' (entry 0), horizontal first"},
      {"longest leg first, vertical", "xxxxxxxxx2o", 3, 3, 5, 7,
       {"o", "|", "|", "|", "'-"}, "Start 'o' (entry 0), vertical first"},
      {"upwards, vertical first", "xxxxxxxxx1o", 5, 7, 8, 3,
       {"  .--", "  |", "  |", "  |", "  o"}, "Start 'o' (entry 0), vertical first"},
      {"direction 5 from the file is horizontal first", "xxxxxxxxx5#", 3, 3, 6, 6,
       {"#--.", "   |", "   |", "", ""}, "Start '#' (entry 0), horizontal first"},
  };
  // clang-format on
  for (const auto& c : cases) {
    Drawing d;
    showMagLineReport(d.status,
                      DrawMagLine(d.canvas, tableOf(c.table), c.x1, c.y1, c.x2, c.y2, Write::Yes),
                      kEnglish);
    Rows expected = c.picture;
    for (auto& row : expected) row.resize(6, ' ');
    EXPECT_EQ(gridRows(d.grid, 3, 3, 8, 7), expected) << c.name;
    EXPECT_EQ(d.status.panelText(StatusPanel::MagLineStart), c.startPanel) << c.name;
  }
}

// A horizontal line over the '|' column at x 5 hops it with ')' both on the screen in a preview
// and in the grid when stored; the start and end cells stay blank because the table is empty.
TEST(DrawMagLine, HopsOverCrossedWiresInBothDirections) {
  Drawing d;
  for (int r = 0; r < 10; ++r) d.grid.set(5, r, '|');
  DrawMagLine(d.canvas, MagLineTable{}, 2, 4, 9, 4, Write::No);
  EXPECT_EQ(screenRows(d.screen, 2, 4, 9, 4), (Rows{" --)--- "}));
  DrawMagLine(d.canvas, MagLineTable{}, 2, 4, 9, 4, Write::Yes);
  EXPECT_EQ(gridRows(d.grid, 2, 4, 9, 4), (Rows{" --)--- "}));

  Drawing v;
  paint(v.grid, 0, 5, {"----------"});
  // A vertical line has a zero-length horizontal leg, so the corner '.' lands on the start cell
  // (4, 2), and the '-' at row 5 is hopped with ')'.
  DrawMagLine(v.canvas, MagLineTable{}, 4, 2, 4, 9, Write::Yes);
  EXPECT_EQ(gridRows(v.grid, 4, 2, 4, 9), (Rows{".", "|", "|", ")", "|", "|", "|", " "}));
}

// A 190-column span: start '+', 189 dashes, the corner at column 195, 66 bars and the end '+' at
// row 68 give 258 filled cells.
TEST(DrawMagLine, SpansWiderThan127Columns) {
  Drawing d;
  d.grid.setActiveSize(200, 70);
  const MagLineTable table = tableOf("xxxxxxxxx2+\nxxxxxxxxx1+\n");
  showMagLineReport(d.status, DrawMagLine(d.canvas, table, 5, 1, 195, 68, Write::Yes), kEnglish);
  EXPECT_EQ(gridRows(d.grid, 5, 1, 195, 1), (Rows{"+" + std::string(189, '-') + "."}));
  Rows column(68, "|");
  column.front() = ".";
  column.back() = "+";
  EXPECT_EQ(gridRows(d.grid, 195, 1, 195, 68), column);
  EXPECT_EQ(filledCells(d.grid), 1 + 189 + 1 + 66 + 1);
  EXPECT_EQ(d.status.panelText(StatusPanel::MagLineStart), "Start '+' (entry 0), horizontal first");
}

// Legs run past the 72 x 36 active area; the corner lands at (100, 30) and the end cell (100, 50)
// stays blank with an empty table.
TEST(DrawMagLine, RunsPastTheActiveSizeButNotPastTheStorage) {
  Drawing d;  // 72 x 36 active
  DrawMagLine(d.canvas, MagLineTable{}, 60, 30, 100, 50, Write::Yes);
  EXPECT_EQ(gridRows(d.grid, 99, 30, 100, 31), (Rows{"-.", " |"}));
  EXPECT_EQ(gridRows(d.grid, 100, 49, 100, 50), (Rows{"|", " "}));

  Drawing edge;
  edge.grid.setActiveSize(200, 70);
  // The storage is 200 columns wide, so both lines stop at column 199 and draw no vertical leg at
  // column 255: 9 cells in row 60 after the blank start and 10 in row 65.
  DrawMagLine(edge.canvas, MagLineTable{}, 190, 60, 255, 80, Write::Yes);
  DrawMagLineFixed(edge.canvas, 190, 65, 255, 90, Write::Yes);
  EXPECT_EQ(gridRows(edge.grid, 190, 60, 199, 60), (Rows{" ---------"}));
  EXPECT_EQ(gridRows(edge.grid, 190, 65, 199, 65), (Rows{"----------"}));
  EXPECT_EQ(filledCells(edge.grid), 9 + 10);
}

// The end panel reports the end rule and, in brackets, a count of rules, here 3.
TEST(DrawMagLineFixed, LeftAndRightWiresGiveAnOWithTheRulesInThePanel) {
  Drawing d;
  paint(d.grid, 4, 5, {"- -"});
  // S7 fires (a "-" beside, nothing above or below), then S8 overrides it.
  showMagLineReport(d.status, DrawMagLineFixed(d.canvas, 5, 5, 9, 8, Write::Yes), kEnglish);
  EXPECT_EQ(gridRows(d.grid, 4, 5, 9, 8), (Rows{"-o-   ", " |    ", " |    ", " '----"}));
  EXPECT_EQ(d.status.panelText(StatusPanel::MagLineStart),
            "Start: rule links und recht - , oben kein |");
  EXPECT_EQ(d.status.panelText(StatusPanel::MagLineEnd), "End: rule E:all free (3 rules)");
}

// Before and after pictures start at (0, 0); the expected rows are padded to ten columns.
struct FixedCase {
  const char* name;
  Rows before;  // from (0, 0); spaces are empty cells
  int x1, y1, x2, y2;
  Rows after;  // columns 0..9, rows 0..6
  const char* startRule;
  const char* endRule;
};

TEST(DrawMagLineFixed, StartAndEndRules) {
  // clang-format off
  const FixedCase cases[] = {
      {"all free, longer horizontally", {}, 2, 2, 8, 4,
       {"", "", "  ------.", "        |", "        |", "", ""}, "S:all free", "E:all free"},
      {"straight: the end overwrites the corner", {}, 2, 2, 7, 2,
       {"", "", "  ------", "", "", "", ""}, "S:all free", "E:all free"},
      {"end between vertical wires, arriving horizontally",
       {"", "", "", "        |", "", "        |"}, 2, 4, 8, 4,
       {"", "", "", "        |", "  ------o", "        |", ""}, "S:all free", "E:o/u"},
      {"vertical wire above a horizontal start", {"", "", "", "  |"}, 2, 4, 8, 4,
       {"", "", "", "  |", "  '------", "", ""}, "S:o/u,l/r=0", "E:all free"},
      {"end beside a horizontal wire, arriving downwards",
       {"", "", "", "", "", "", "  -"}, 3, 2, 3, 6,
       {"", "", "   |", "   |", "   |", "   |", "  -'"}, "S:all free", "END:l/r"},
  };
  // clang-format on
  for (const auto& c : cases) {
    Drawing d;
    // Paints the case's wires first, so the start and end rules read them as neighbours.
    paint(d.grid, 0, 0, c.before);
    showMagLineReport(d.status, DrawMagLineFixed(d.canvas, c.x1, c.y1, c.x2, c.y2, Write::Yes),
                      kEnglish);
    Rows expected = c.after;
    for (auto& row : expected) row.resize(10, ' ');
    EXPECT_EQ(gridRows(d.grid, 0, 0, 9, 6), expected) << c.name;
    EXPECT_EQ(d.status.panelText(StatusPanel::MagLineStart),
              std::string("Start: rule ") + c.startRule)
        << c.name;
    EXPECT_EQ(d.status.panelText(StatusPanel::MagLineEnd),
              std::string("End: rule ") + c.endRule + " (2 rules)")
        << c.name;
  }
}

// Column 199 is the last stored column, so the right-hand neighbours of this line are outside the
// storage and read as empty, and the all-free rules apply at both ends.
TEST(DrawMagLineFixed, NeighboursBeyondTheStorageCountAsEmpty) {
  Drawing d;
  d.grid.setActiveSize(200, 70);
  showMagLineReport(d.status, DrawMagLineFixed(d.canvas, 199, 0, 199, 3, Write::Yes), kEnglish);
  EXPECT_EQ(gridRows(d.grid, 198, 0, 199, 3), (Rows{" |", " |", " |", " |"}));
  EXPECT_EQ(d.status.panelText(StatusPanel::MagLineStart), "Start: rule S:all free");
  EXPECT_EQ(d.status.panelText(StatusPanel::MagLineEnd), "End: rule E:all free (2 rules)");
}

// Both kinds write both panels, so no text of an earlier MagLine stays beside the last one's;
// the texts follow the language.
TEST(ShowMagLineReport, DescribesTheLastMagLineInItsLanguage) {
  Drawing d;
  paint(d.grid, 4, 5, {"- -"});
  showMagLineReport(d.status, DrawMagLineFixed(d.canvas, 5, 5, 9, 8, Write::No), 1);
  EXPECT_EQ(d.status.panelText(StatusPanel::MagLineStart),
            "Anfang: Regel links und recht - , oben kein |");
  EXPECT_EQ(d.status.panelText(StatusPanel::MagLineEnd), "Ende: Regel E:all free (3 Regeln)");
  showMagLineReport(d.status, DrawMagLine(d.canvas, kPlusTable, 2, 2, 9, 5, Write::No), 1);
  EXPECT_EQ(d.status.panelText(StatusPanel::MagLineStart), "Anfang '+' (Nr. 0), waagrecht zuerst");
  EXPECT_EQ(d.status.panelText(StatusPanel::MagLineEnd), "Ende '+' (Nr. 1), kommt senkrecht an");
  // With an empty table the report says no entry was found but still gives the arrival direction.
  showMagLineReport(d.status, DrawMagLine(d.canvas, MagLineTable{}, 2, 2, 2, 5, Write::No), 1);
  EXPECT_EQ(d.status.panelText(StatusPanel::MagLineEnd), "Ende: kein Eintrag, kommt senkrecht an");
}

}  // namespace
}  // namespace ombrex
