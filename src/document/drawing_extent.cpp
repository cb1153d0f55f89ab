/*
 * Works out which cells each command writes and how far a whole command list reaches, then picks
 * an active size that holds it. commandCells gives one command's rectangle from its first point,
 * widened by a symbol block, a text's length or a second point. drawingExtent takes the farthest
 * right and bottom over every line that parses. smallestSizeHolding returns the first kActiveSizes
 * entry that fits both.
 */
#include "document/drawing_extent.h"

#include <algorithm>

#include "base/grid.h"
#include "symbols/symbol_table.h"

namespace ombrex {

std::optional<CellRect> commandCells(const Command& c) {
  const CommandSpec& spec = commandSpec(c.kind);
  if (spec.firstPoint < 0) return std::nullopt;
  const int x = c.numbers[spec.firstPoint];
  const int y = c.numbers[spec.firstPoint + 1];
  CellRect cells{x, y, x, y};
  if (c.kind == CommandKind::Comp) {
    cells.right = x + kBlockColumns - 1;
    cells.bottom = y + kBlockRows - 1;
  } else if (c.kind == CommandKind::Text) {
    // An empty text still counts its first cell, so a text at column 5 with 3 characters reaches
    // column 7.
    cells.right = x + std::max(static_cast<int>(c.text.size()), 1) - 1;
  }
  if (spec.secondPoint >= 0) {
    const int x2 = c.numbers[spec.secondPoint];
    const int y2 = c.numbers[spec.secondPoint + 1];
    cells.unite({std::min(x, x2), std::min(y, y2), std::max(x, x2), std::max(y, y2)});
  }
  return cells;
}

DrawingExtent drawingExtent(const CommandList& commands) {
  DrawingExtent extent;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const LineCommand line = commands.command(i);
    if (line.status != ParseStatus::Ok) continue;
    if (const std::optional<CellRect> cells = commandCells(line.command)) {
      extent.columns = std::max(extent.columns, cells->right + 1);
      extent.rows = std::max(extent.rows, cells->bottom + 1);
    }
  }
  return extent;
}

std::optional<std::size_t> smallestSizeHolding(DrawingExtent extent) {
  for (std::size_t i = 0; i < kActiveSizes.size(); ++i) {
    if (extent.columns <= kActiveSizes[i].columns && extent.rows <= kActiveSizes[i].rows) return i;
  }
  return std::nullopt;
}

}  // namespace ombrex
