#pragma once

#include <string>
#include <vector>

#include "base/canvas.h"
#include "base/grid.h"
#include "base/screen.h"

#include "../support/grid_text.h"

namespace ombrex::testing {

// A grid with its screen and status bar, drawn on through one canvas with the default 7 x 13
// cell metrics.
struct Drawing {
  Grid grid;
  Screen screen;
  StatusPanels status;
  Canvas canvas{grid, screen, CellMetrics{}};
};

// The picture helpers are the ones of every test.
using testing_support::gridRows;
using testing_support::screenRows;

// Writes a picture into the grid with its top left at (x, y); spaces in the picture leave the
// cells empty.
inline void paint(Grid& grid, int x, int y, const std::vector<std::string>& rows) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c] != ' ') {
        grid.set(x + static_cast<int>(c), y + static_cast<int>(r),
                 static_cast<std::uint8_t>(rows[r][c]));
      }
    }
  }
}

// How many cells of the whole storage hold something.
inline int filledCells(const Grid& grid) {
  int n = 0;
  for (const std::uint8_t ch : grid.cells()) n += ch != 0 ? 1 : 0;
  return n;
}

}  // namespace ombrex::testing
