#pragma once

#include <algorithm>

namespace ombrex {

// A cell of the grid: column and row. Editor positions, marks and the text cursor are cells.
struct Cell {
  int column = 0;
  int row = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// An inclusive rectangle of cells. Empty when left > right or top > bottom.
struct CellRect {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;

  bool empty() const { return left > right || top > bottom; }
  void unite(const CellRect& other) {
    if (other.empty()) return;
    if (empty()) {
      *this = other;
      return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
  }
  friend bool operator==(const CellRect&, const CellRect&) = default;
};

// Pixel size of one cell, measured from the text extent of "H" in the surface's font.
struct CellMetrics {
  int width = 7;
  int height = 13;

  // The cell a pixel lies in. The division truncates toward zero, so the pixels just left of
  // or above the first cell still give column or row 0; a size below one pixel counts as one.
  Cell cellAt(int x, int y) const { return {x / std::max(width, 1), y / std::max(height, 1)}; }
};

}  // namespace ombrex
