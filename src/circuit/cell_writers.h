#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/cell.h"
#include "base/grid.h"
#include "document/document.h"

namespace ombrex {

// Which command wrote each cell, found by a replay of its own on the whole 200 x 70 storage;
// the normal replay keeps none of this. Cells are indexed row * kGridColumns + column.
struct CellWriters {
  Grid grid;
  std::vector<std::uint32_t> owner;  // index + 1 of the command that wrote the cell last, 0 none
  // The `comp` that stamped the cell last (index + 1, 0 none) and the block cell it stamped
  // there (row * 9 + column as stamped, mirroring done); later lines and texts leave this, so a
  // pin whose cell a wire covers is still found.
  std::vector<std::uint32_t> stamp;
  std::vector<std::uint8_t> stampCell;
  std::vector<CommandKind> kinds;
  bool complete =
      true;  // no line stopped the replay  // the kind of every command, Comp for lines not drawn

  struct Stamped {
    std::size_t line = 0;
    int symbol = 0;
    int orientation = 1;
    bool isMirrored = false;
    int drawn = 0;  // its cells in the storage that are not blank
  };
  std::vector<Stamped> stamps;
  struct DirectionLine {
    std::size_t line = 0;
    std::vector<Cell> cells;  // in drawing order
  };
  std::vector<DirectionLine> directionLines;
};

inline std::size_t cellIndex(int column, int row) {
  return static_cast<std::size_t>(row * kGridColumns + column);
}

CellWriters traceWriters(const Document& document);

}  // namespace ombrex
