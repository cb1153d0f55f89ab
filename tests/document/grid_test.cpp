/*
 * Checks that a new grid is 72 columns by 36 rows, with empty cells.
 */
#include "document/grid.h"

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
