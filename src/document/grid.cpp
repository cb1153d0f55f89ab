/*
 * Sets the grid's active size, clamped to at least one cell and at most the full grid, and shifts
 * cells by whole rows or columns within it. Inserting moves cells toward the far edge, losing the
 * last line, and blanks the opened one; deleting pulls cells back and blanks the last.
 */
#include "document/grid.h"

#include <algorithm>

namespace ombrex {

void Grid::setActiveSize(int columns, int rows) {
  columns_ = std::clamp(columns, 1, kGridColumns);
  rows_ = std::clamp(rows, 1, kGridRows);
}

bool Grid::insertRow(int row) {
  if (row < 0 || row >= kGridRows) return false;
  for (int c = 0; c < columns_; ++c) {
    // With rows_ 4 and row 1, rows 1 and 2 move down one and row 3's old cells are lost.
    for (int r = rows_ - 1; r > row; --r) set(c, r, at(c, r - 1));
    set(c, row, 0);
  }
  return true;
}

bool Grid::deleteRow(int row) {
  if (row < 0 || row >= kGridRows) return false;
  for (int c = 0; c < columns_; ++c) {
    for (int r = row; r <= rows_ - 2; ++r) set(c, r, at(c, r + 1));
    set(c, rows_ - 1, 0);
  }
  return true;
}

bool Grid::insertColumn(int column) {
  if (column < 0 || column >= kGridColumns) return false;
  for (int r = 0; r < rows_; ++r) {
    for (int c = columns_ - 1; c > column; --c) set(c, r, at(c - 1, r));
    set(column, r, 0);
  }
  return true;
}

bool Grid::deleteColumn(int column) {
  if (column < 0 || column >= kGridColumns) return false;
  for (int r = 0; r < rows_; ++r) {
    for (int c = column; c <= columns_ - 2; ++c) set(c, r, at(c + 1, r));
    set(columns_ - 1, r, 0);
  }
  return true;
}

}  // namespace ombrex
