#include "base/grid.h"

#include <algorithm>
#include <cstring>

namespace ombrex {

void Grid::setActiveSize(int columns, int rows) {
  columns_ = std::clamp(columns, 1, kGridColumns);
  rows_ = std::clamp(rows, 1, kGridRows);
}

// The cells are stored column by column, so a row shift is one move per column and a column
// shift is one move per column of the active rows.

bool Grid::insertRow(int row) {
  if (row < 0 || row >= kGridRows) return false;
  for (int c = 0; c < columns_; ++c) {
    std::uint8_t* column = &cells_[index(c, 0)];
    if (row < rows_ - 1) std::memmove(column + row + 1, column + row, rows_ - 1 - row);
    column[row] = 0;
  }
  return true;
}

bool Grid::deleteRow(int row) {
  if (row < 0 || row >= kGridRows) return false;
  for (int c = 0; c < columns_; ++c) {
    std::uint8_t* column = &cells_[index(c, 0)];
    if (row < rows_ - 1) std::memmove(column + row, column + row + 1, rows_ - 1 - row);
    column[rows_ - 1] = 0;
  }
  return true;
}

bool Grid::insertColumn(int column) {
  if (column < 0 || column >= kGridColumns) return false;
  for (int c = columns_ - 1; c > column; --c) {
    std::memcpy(&cells_[index(c, 0)], &cells_[index(c - 1, 0)], rows_);
  }
  std::memset(&cells_[index(column, 0)], 0, rows_);
  return true;
}

bool Grid::deleteColumn(int column) {
  if (column < 0 || column >= kGridColumns) return false;
  for (int c = column; c <= columns_ - 2; ++c) {
    std::memcpy(&cells_[index(c, 0)], &cells_[index(c + 1, 0)], rows_);
  }
  std::memset(&cells_[index(columns_ - 1, 0)], 0, rows_);
  return true;
}

}  // namespace ombrex
