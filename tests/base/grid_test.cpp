/*
 * Checks that a fresh Grid has its default active size and empty cells, and how Screen gathers
 * changed cells into runs. Each run covers one row from left to right. Runs are ordered by row,
 * then by column.
 */
#include "base/grid.h"

#include <gtest/gtest.h>

namespace ombrex {
namespace {

TEST(Grid, StartsEmptyWithTheDefaultActiveSize) {
  Grid grid;
  EXPECT_EQ(grid.columns(), 72);
  EXPECT_EQ(grid.rows(), 36);
  EXPECT_EQ(grid.at(0, 0), 0);
}

}  // namespace
}  // namespace ombrex

#include "base/screen.h"

namespace ombrex {
namespace {

TEST(Screen, ReportsChangedCellsAsRunsWithinRows) {
  Screen screen;
  Grid grid;
  grid.setActiveSize(200, 70);
  screen.repaintRange(grid, 0, 5, 199, 5);   // a row band
  screen.repaintRange(grid, 20, 0, 20, 69);  // a column band
  screen.draw(63, 9, 'x');                   // runs across a word boundary
  screen.draw(64, 9, 'x');
  screen.draw(199, 9, 'x');
  std::vector<Screen::CellRun> runs;
  screen.takeDirtyRuns(runs);
  // The column band gives one run in each of the 70 rows. Row 5's run merges into the full row
  // band. Row 9 adds two more runs, 63–64 and 199, beside its cell at 20.
  ASSERT_EQ(runs.size(), 70u + 2u);
  EXPECT_EQ(runs[0].row, 0);
  EXPECT_EQ(runs[0].left, 20);
  EXPECT_EQ(runs[0].right, 20);
  EXPECT_EQ(runs[5].left, 0);
  EXPECT_EQ(runs[5].right, 199);
  EXPECT_EQ(runs[9].left, 20);
  EXPECT_EQ(runs[10].left, 63);
  EXPECT_EQ(runs[10].right, 64);
  EXPECT_EQ(runs[11].left, 199);
  EXPECT_TRUE(screen.dirty().empty());
  screen.takeDirtyRuns(runs);
  EXPECT_TRUE(runs.empty());
}

}  // namespace
}  // namespace ombrex
