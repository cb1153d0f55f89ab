#include "lines/straight_lines.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "line_test_support.h"

namespace ombrex {
namespace {

using testing::Drawing;
using testing::filledCells;
using testing::gridRows;
using testing::screenRows;
using Rows = std::vector<std::string>;

TEST(DrawRectangle, DrawsTheFrameBetweenTwoCorners) {
  Drawing d;
  DrawRectangle(d.canvas, 0, 0, 6, 2, Write::Yes);
  EXPECT_EQ(gridRows(d.grid, 0, 0, 7, 3), (Rows{".-----. ", "|     | ", "'-----' ", "        "}));
}

TEST(DrawRectangle, NeedsTwoColumnsAndTwoRowsAndOrdersItsCorners) {
  Drawing d;
  DrawRectangle(d.canvas, 2, 1, 2, 5, Write::Yes);
  DrawRectangle(d.canvas, 2, 1, 8, 1, Write::Yes);
  EXPECT_EQ(filledCells(d.grid), 0);

  DrawRectangle(d.canvas, 8, 5, 2, 1, Write::Yes);
  Drawing ordered;
  DrawRectangle(ordered.canvas, 2, 1, 8, 5, Write::Yes);
  EXPECT_EQ(d.grid, ordered.grid);
  EXPECT_EQ(gridRows(d.grid, 2, 1, 8, 5),
            (Rows{".-----.", "|     |", "|     |", "|     |", "'-----'"}));
}

TEST(DrawRectangle, SecondCornerStopsOnePastTheActiveArea) {
  Drawing d;  // 72 x 36 active
  DrawRectangle(d.canvas, 68, 32, 100, 50, Write::Yes);
  EXPECT_EQ(gridRows(d.grid, 68, 32, 73, 37),
            (Rows{".---. ", "|   | ", "|   | ", "|   | ", "'---' ", "      "}));
}

TEST(DrawRectangle, CellsBeyondTheStorageAreSkippedNotWrapped) {
  Drawing d;
  d.grid.setActiveSize(200, 70);
  // The second corner is limited to (200, 70), one past the storage: the right and bottom edges
  // fall outside it and must not wrap into the next column or row 0.
  DrawRectangle(d.canvas, 190, 60, 255, 255, Write::Yes);
  EXPECT_EQ(gridRows(d.grid, 190, 60, 199, 61), (Rows{".---------", "|         "}));
  EXPECT_EQ(gridRows(d.grid, 190, 69, 190, 69), (Rows{"|"}));
  EXPECT_EQ(filledCells(d.grid), 1 + 9 + 9);
}

TEST(DrawStraightLine, HorizontalRunStaysInTheFirstPointsRow) {
  Drawing d;
  DrawStraightLine(d.canvas, 5, 10, 20, 11, 'o', Write::Yes);
  EXPECT_EQ(gridRows(d.grid, 5, 10, 20, 11), (Rows{"o-------------- ", "               o"}));
}

struct StraightCase {
  const char* name;
  int x1, y1, x2, y2;
  std::uint8_t endMark;
  Rows picture;  // columns 2..6, rows 2..7; short rows end in empty cells
};

TEST(DrawStraightLine, EndMarksAndDirection) {
  // clang-format off
  const StraightCase cases[] = {
      {"single cell, no mark",    3, 3, 3, 3, 0,    {"", " |", "", "", "", ""}},
      {"single cell, apostrophe", 3, 3, 3, 3, '\'', {"", " .", "", "", "", ""}},
      {"apostrophe, downwards",   3, 2, 3, 7, '\'', {" .", " |", " |", " |", " |", " '"}},
      {"apostrophe, upwards",     3, 7, 3, 2, '\'', {" .", " |", " |", " |", " |", " '"}},
      {"apostrophe, horizontal",  2, 4, 6, 4, '\'', {"", "", "'---'", "", "", ""}},
      {"diagonal is vertical",    2, 2, 4, 4, 0,    {"|", "|", "  |", "", "", ""}},
      {"plus marks",              2, 5, 6, 3, '+',  {"", "    +", "", "+---", "", ""}},
  };
  // clang-format on
  for (const auto& c : cases) {
    Drawing d;
    DrawStraightLine(d.canvas, c.x1, c.y1, c.x2, c.y2, c.endMark, Write::Yes);
    Rows expected = c.picture;
    for (auto& row : expected) row.resize(5, ' ');
    EXPECT_EQ(gridRows(d.grid, 2, 2, 6, 7), expected) << c.name;
  }
}

TEST(DrawStraightLine, IsLimitedToTheLastActiveRowAndColumn) {
  Drawing d;  // 72 x 36 active
  DrawStraightLine(d.canvas, 60, 40, 100, 40, '+', Write::Yes);
  EXPECT_EQ(gridRows(d.grid, 60, 35, 72, 36), (Rows{"+----------+ ", "             "}));
}

TEST(DrawDirectionLine, VerticalLineIsAStraightLineWithBarEnds) {
  Drawing d;
  DrawDirectionLine(d.canvas, 10, 10, 10, 3, Write::Yes);
  EXPECT_EQ(gridRows(d.grid, 9, 2, 11, 11),
            (Rows{"   ", " | ", " | ", " | ", " | ", " | ", " | ", " | ", " | ", "   "}));
}

struct DirectionCase {
  const char* name;
  int x1, y1, x2, y2;
  Rows picture;  // from (0, 0); '~' marks an untouched cell
};

// Worked out by hand from the pixel sweep with 7 x 13 cells.
TEST(DrawDirectionLine, ChoosesCharactersFromAngleAndHeight) {
  const DirectionCase cases[] = {
      // Straight across the middle: the two end cells get only half a cell of samples.
      {"horizontal", 0, 2, 9, 2, {"~~~~~~~~~~", "~~~~~~~~~~", "~--------~"}},
      // Falling slightly: middle, then bottom (underscore), then top (apostrophe); (4, 2) is
      // crossed at its very top edge, averages 0 and is blanked with a space.
      {"nearly horizontal", 0, 1, 7, 2, {"~~~~~~~~", "~-__~~~~", "~~~~ ''~"}},
      // Rising at 51 degrees: slash through the middle, acute accent near the top, comma near
      // the bottom.
      {"rising", 0, 4, 6, 0, {"~~~~~~~", "~~~~,\xb4~", "~~~/~~~", "~,\xb4~~~~", "~~~~~~~"}},
      // Falling at -54 degrees: grave accent; (3, 2) averages 8.5, which rounds to 8: backslash.
      {"falling", 0, 0, 4, 3, {"~~~~~", "~`~~~", "~~~\\~", "~~~~~"}},
      // 70 degrees is steep: every cell is drawn, the end cell (2, 1) first without samples,
      // and (1, 3) keeps three samples because y = 38.5 rounds to 38, into the row above.
      {"steep", 0, 4, 2, 1, {"~~~", "~~|", "~|'", ".|~", "'~~"}},
  };
  for (const auto& c : cases) {
    Drawing d;
    DrawDirectionLine(d.canvas, c.x1, c.y1, c.x2, c.y2, Write::Yes);
    const int right = static_cast<int>(c.picture[0].size()) - 1;
    const int bottom = static_cast<int>(c.picture.size()) - 1;
    EXPECT_EQ(gridRows(d.grid, 0, 0, right, bottom, '~'), c.picture) << c.name;
    int drawn = 0;
    for (const auto& row : c.picture)
      drawn += static_cast<int>(row.size() - std::count(row.begin(), row.end(), '~'));
    EXPECT_EQ(filledCells(d.grid), drawn) << c.name;
  }
}

TEST(DrawDirectionLine, PreviewDrawsOnTheScreenOnlyAndRepaintsTheActiveArea) {
  Drawing d;
  d.screen.takeDirty();
  DrawDirectionLine(d.canvas, 0, 2, 9, 2, Write::No);
  EXPECT_EQ(filledCells(d.grid), 0);
  EXPECT_EQ(screenRows(d.screen, 0, 2, 9, 2, '~'), (Rows{"~--------~"}));
  EXPECT_EQ(d.screen.dirty(), (CellRect{0, 0, 71, 35}));
}

TEST(DrawDirectionLine, IsNotLimitedToTheActiveSizeButToTheStorage) {
  Drawing d;  // 72 x 36 active
  DrawDirectionLine(d.canvas, 100, 50, 110, 50, Write::Yes);
  EXPECT_EQ(gridRows(d.grid, 100, 50, 110, 50, '~'), (Rows{"~---------~"}));

  Drawing edge;
  DrawDirectionLine(edge.canvas, 190, 69, 255, 69, Write::Yes);
  DrawDirectionLine(edge.canvas, 190, 70, 255, 70, Write::Yes);
  EXPECT_EQ(gridRows(edge.grid, 190, 69, 199, 69, '~'), (Rows{"~---------"}));
  EXPECT_EQ(filledCells(edge.grid), 9);
  EXPECT_EQ(screenRows(edge.screen, 0, 0, 199, 0, '~'), (Rows{std::string(200, '~')}));
}

TEST(DrawDirectionLine, PatternKeptPerShapeMatchesThePixelSweepEverywhere) {
  // Every line the 200 x 70 storage can show, drawn away from where its pattern is made and
  // from even and odd rows (exact halves round to the even pixel row), at odd and even cell
  // heights.
  for (const CellMetrics metrics : {CellMetrics{7, 13}, CellMetrics{8, 16}, CellMetrics{6, 11}}) {
    for (int dx = -(kGridColumns - 1); dx < kGridColumns; ++dx) {
      if (dx == 0) continue;
      const int x1 = dx < 0 ? 230 : 25;
      for (int dy = -(kGridRows - 1); dy < kGridRows; ++dy) {
        for (const int y1 : {dy < 0 ? 80 : 5, dy < 0 ? 81 : 6}) {
          const auto cells = directionLineCells(x1, y1, x1 + dx, y1 + dy, metrics);
          const auto reference = directionLineCellsBySweep(x1, y1, x1 + dx, y1 + dy, metrics);
          if (cells != reference) {
            FAIL() << "cell " << metrics.width << "x" << metrics.height << ", line " << x1 << ","
                   << y1 << " to " << x1 + dx << "," << y1 + dy;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace ombrex
