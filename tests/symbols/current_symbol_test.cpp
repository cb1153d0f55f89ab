/*
 * Tests the current symbol's mirror, choose and rotate steps and the two stamps that put a symbol
 * into the grid. Each step takes a language number and writes status panels: 1 gives German texts,
 * 2 English. The stamp tests compare stampCurrentSymbol, which goes through the canvas and can
 * preview on the screen alone, with stampFromTable, which writes a table entry into the grid,
 * clipping included.
 */
#include "symbols/current_symbol.h"

#include <gtest/gtest.h>

#include <string>

#include "../support/symbol_blocks.h"

namespace ombrex {
namespace {

using testing_support::blockOf;

// Two symbols whose four orientations all differ and hold every character of the mirror map.
SymbolTable twoSymbols() {
  // Symbol A's first block has a row padded out to columns 7 and 8 and a last row filling all nine
  // columns; B has no second or fourth orientation, so those blocks stay empty.
  SymbolTable table;
  Symbol a;
  a.name = "A";
  a.blocks[0] = blockOf({"-|>", "(/)", ".......<\\", "{[", ".", "12345678Z"});
  a.blocks[1] = blockOf({"2", ".>>"});
  a.blocks[2] = blockOf({"3", "..<<"});
  a.blocks[3] = blockOf({"4", "...()/\\"});
  Symbol b;
  b.name = "B";
  b.blocks[0] = blockOf({"B1"});
  b.blocks[2] = blockOf({"B3 /"});
  table.append(a);
  table.append(b);
  return table;
}

TEST(SymbolCurrent, TheMirrorMapSwapsThreePairsOnly) {
  const std::pair<char, char> pairs[] = {{'(', ')'}, {'/', '\\'}, {'<', '>'}};
  for (const auto& [a, b] : pairs) {
    EXPECT_EQ(mirrorChar(a), b);
    EXPECT_EQ(mirrorChar(b), a);
  }
  // Over every byte, mirroring twice gives the byte back, and each byte outside the six swapped
  // characters, NUL among them, maps to itself.
  for (int ch = 0; ch < 256; ++ch) {
    const auto byte = static_cast<std::uint8_t>(ch);
    EXPECT_EQ(mirrorChar(mirrorChar(byte)), byte) << ch;
    if (std::string("()/\\<>").find(static_cast<char>(ch)) == std::string::npos || ch == 0) {
      EXPECT_EQ(mirrorChar(byte), byte) << ch;
    }
  }
}

TEST(SymbolCurrent, MirrorReflectsTheBlockInPlace) {
  CurrentSymbol current;
  current.block = blockOf({"-|>", "{[(", "....x"});
  StatusPanels status;
  // The block is nine columns wide, so column c moves to 8 - c and each character is mirrored:
  // "-|>" in columns 0 to 2 becomes "<|-" in columns 6 to 8, while the x in column 4 stays put.
  mirrorSymbol(current, 2, status);
  EXPECT_EQ(current.block, blockOf({"......<|-", "......)[{", "....x"}));
  EXPECT_EQ(current.block, mirrored(blockOf({"-|>", "{[(", "....x"})));
  EXPECT_TRUE(current.isMirrored);
  EXPECT_EQ(status.panelText(StatusPanel::Mirror), "Mirrored");

  // A second mirror undoes the first, clears the flag and blanks the panel.
  mirrorSymbol(current, 2, status);
  EXPECT_EQ(current.block, blockOf({"-|>", "{[(", "....x"}));
  EXPECT_FALSE(current.isMirrored);
  EXPECT_EQ(status.panelText(StatusPanel::Mirror), "");

  mirrorSymbol(current, 1, status);
  EXPECT_EQ(status.panelText(StatusPanel::Mirror), "Symbol vertikal gespiegelt");
}

TEST(SymbolCurrent, ChooseKeepsTheOrientationAndDropsTheMirroring) {
  const SymbolTable table = twoSymbols();
  CurrentSymbol current;
  StatusPanels status;
  // Two rotations take the orientation to 3; choosing symbol 2 keeps orientation 3 but loads its
  // block afresh, so the mirroring is gone.
  rotateSymbol(current, table, 2, status);
  rotateSymbol(current, table, 2, status);
  mirrorSymbol(current, 2, status);
  chooseSymbol(current, table, 2, status);
  EXPECT_EQ(current.number, 2);
  EXPECT_EQ(current.orientation, 3);
  EXPECT_FALSE(current.isMirrored);
  EXPECT_EQ(current.block, table.block(2, 3));
  EXPECT_EQ(status.panelText(StatusPanel::Mirror), "");

  // A number without a symbol leaves the current symbol as it is.
  for (int missing : {0, 3, -1}) {
    chooseSymbol(current, table, missing, status);
    EXPECT_EQ(current.number, 2);
    EXPECT_EQ(current.block, table.block(2, 3));
  }
  CurrentSymbol untouched;
  chooseSymbol(untouched, SymbolTable{}, 1, status);
  EXPECT_EQ(untouched.block, SymbolBlock{});
}

TEST(SymbolCurrent, RotateStepsThroughTheFourBlocks) {
  const SymbolTable table = twoSymbols();
  CurrentSymbol current;
  StatusPanels status;
  chooseSymbol(current, table, 1, status);
  const char* const german[] = {"Ausrichtung:90", "Ausrichtung:180", "Ausrichtung:270",
                                "Ausrichtung:0"};
  // Mirroring before each rotation checks that rotating drops the mirror too; the panel shows
  // (orientation - 1) times 90 degrees.
  for (int step = 0; step < 4; ++step) {
    mirrorSymbol(current, 1, status);
    rotateSymbol(current, table, 1, status);
    // Rotation steps 1 to 2, 3, 4 and wraps to 1: at step 3 the sum is 5, over 4, so 1.
    const int orientation = step + 2 > 4 ? 1 : step + 2;
    EXPECT_EQ(current.orientation, orientation);
    EXPECT_FALSE(current.isMirrored);
    EXPECT_EQ(current.block, table.block(1, orientation));
    EXPECT_EQ(status.panelText(StatusPanel::Orientation), german[step]);
    EXPECT_EQ(status.panelText(StatusPanel::Mirror), "");
  }
  // Three more rotations from orientation 1 reach 4, shown in English for language 2.
  for (int step = 0; step < 3; ++step) rotateSymbol(current, table, 2, status);
  EXPECT_EQ(status.panelText(StatusPanel::Orientation), "Orientation:270");
}

class SymbolStamp : public ::testing::Test {
 protected:
  Grid grid;
  Screen screen;
  Canvas canvas{grid, screen};
  SymbolTable table = twoSymbols();

  // The loop ends only because rotation visits all four orientations; the mirror comes last, since
  // rotating would drop it.
  CurrentSymbol current(int orientation, bool mirror) {
    CurrentSymbol c;
    StatusPanels status;
    chooseSymbol(c, table, 1, status);
    while (c.orientation != orientation) rotateSymbol(c, table, 1, status);
    if (mirror) mirrorSymbol(c, 1, status);
    return c;
  }
};

TEST_F(SymbolStamp, ClipsAtTheRightAndBottomEdges) {
  CurrentSymbol full;
  full.block =
      blockOf({"abcdefghi", "jklmnopqr", "stuvwxyz0", "123456789", "ABCDEFGHI", "JKLMNOPQR"});
  const int C = grid.columns();
  const int R = grid.rows();
  // Three columns before the right edge, only the first three columns of all six rows land: 'a' at
  // C - 3 and row 5's 'L' at C - 1.
  stampCurrentSymbol(canvas, full, C - 3, 0, Write::Yes);
  EXPECT_EQ(grid.at(C - 3, 0), 'a');
  EXPECT_EQ(grid.at(C - 1, 5), 'L');
  EXPECT_EQ(grid.at(C, 0), 0);  // outside the active area: untouched
  EXPECT_EQ(screen.cell(C, 0).ch, 0);

  // On the last row only the block's first row lands, all nine cells of it.
  stampCurrentSymbol(canvas, full, 10, R - 1, Write::Yes);
  EXPECT_EQ(grid.at(10, R - 1), 'a');
  EXPECT_EQ(grid.at(18, R - 1), 'i');
  EXPECT_EQ(grid.at(10, R), 0);

  Grid before = grid;
  stampCurrentSymbol(canvas, full, C, 0, Write::Yes);
  stampCurrentSymbol(canvas, full, 0, R, Write::Yes);
  stampFromTable(grid, table, 1, 1, C, 0, false);
  EXPECT_EQ(grid, before);

  int count = 0;
  for (int c = 0; c < kGridColumns; ++c) {
    for (int r = 0; r < kGridRows; ++r) count += grid.at(c, r) != 0;
  }
  // Counted over all of the grid's storage: 3 columns by 6 rows from the first stamp plus 9 cells
  // from the second, 27; the stamps at the edges added none.
  EXPECT_EQ(count, 3 * 6 + 9);
}

TEST_F(SymbolStamp, SpacesBlankTheGridAndEmptyCellsLeaveIt) {
  for (int c = 0; c < 9; ++c) grid.set(c, 0, 'x');
  CurrentSymbol eraser;
  // The '.' leaves the middle cell empty and the block has nothing past its third column, so
  // columns 1 and 3 keep their x.
  eraser.block = blockOf({" . "});
  stampCurrentSymbol(canvas, eraser, 0, 0, Write::Yes);
  EXPECT_EQ(grid.at(0, 0), ' ');
  EXPECT_EQ(grid.at(1, 0), 'x');
  EXPECT_EQ(grid.at(2, 0), ' ');
  EXPECT_EQ(grid.at(3, 0), 'x');
}

TEST_F(SymbolStamp, APreviewShowsWhatAClickStores) {
  grid.set(5, 5, 'q');
  const CurrentSymbol symbol = current(1, false);
  const Grid before = grid;
  // A preview draws on the screen only.
  stampCurrentSymbol(canvas, symbol, 4, 4, Write::No);
  EXPECT_EQ(grid, before);
  // The cells the preview drew, over the grid as it was.
  Grid shown = before;
  for (int c = 0; c < kGridColumns; ++c) {
    for (int r = 0; r < kGridRows; ++r) {
      if (screen.cell(c, r).ch != 0) shown.set(c, r, screen.cell(c, r).ch);
    }
  }
  stampCurrentSymbol(canvas, symbol, 4, 4, Write::Yes);
  EXPECT_EQ(grid, shown);
  // Row 1 of orientation 1, "(/)", puts '/' at (5, 5) over the q; row 2 has no cell in column 1,
  // so (5, 6) stays 0.
  EXPECT_EQ(grid.at(4, 4), '-');
  EXPECT_EQ(grid.at(5, 5), '/');
  EXPECT_EQ(grid.at(5, 6), 0);
}

TEST_F(SymbolStamp, TheTableStampEqualsTheCurrentSymbolStamp) {
  // In a 30 by 20 active area places such as (27, 18) and (29, 19) clip, so clipping is compared
  // as well; each of the 40 cases starts from empty grids.
  grid.setActiveSize(30, 20);
  const int places[][2] = {{0, 0}, {23, 3}, {27, 18}, {5, 15}, {29, 19}};
  for (int orientation = 1; orientation <= 4; ++orientation) {
    for (const bool mirror : {false, true}) {
      for (const auto& place : places) {
        SCOPED_TRACE(testing::Message() << orientation << (mirror ? " mirrored at " : " at ")
                                        << place[0] << "," << place[1]);
        Grid fromTable;
        fromTable.setActiveSize(30, 20);
        stampFromTable(fromTable, table, 1, orientation, place[0], place[1], mirror);
        grid.clear();
        stampCurrentSymbol(canvas, current(orientation, mirror), place[0], place[1], Write::Yes);
        EXPECT_EQ(fromTable, grid);
      }
    }
  }
  // Symbol 3 does not exist and orientation 5 is out of range, so neither call changes the grid.
  Grid untouched;
  stampFromTable(untouched, table, 3, 1, 0, 0, false);
  stampFromTable(untouched, table, 1, 5, 0, 0, true);
  EXPECT_EQ(untouched, Grid{});
}

}  // namespace
}  // namespace ombrex
