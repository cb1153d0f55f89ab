#pragma once

#include <cstdint>
#include <vector>

#include "base/grid.h"
#include "base/windows1252.h"

namespace ombrex {

// Characters shown in place of cells' bytes, such as the Unicode lines look of a drawing; the
// cells themselves stay as they are. Empty: every cell shows its own byte.
struct CellLook {
  // Per storage cell, row * kGridColumns + column; 0 where the cell shows its own byte.
  std::vector<char32_t> characters;
  // Per storage cell, the sides (up 1, right 2, down 4, left 8) that its line reaches, for a
  // painter that draws the lines itself so they meet across cells in any font.
  std::vector<std::uint8_t> arms;

  bool empty() const { return characters.empty(); }
  // What the cell holding `byte` at (column, row) shows.
  char32_t at(int column, int row, std::uint8_t byte) const {
    if (!characters.empty() && Grid::inStorage(column, row)) {
      const char32_t shown = characters[static_cast<std::size_t>(row * kGridColumns + column)];
      if (shown != 0) return shown;
    }
    return windows1252ToUnicode(byte);
  }
};

}  // namespace ombrex
