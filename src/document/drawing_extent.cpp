#include "document/drawing_extent.h"

#include <algorithm>

#include "base/grid.h"
#include "symbols/symbol_table.h"

namespace ombrex {

DrawingExtent drawingExtent(const CommandList& commands) {
  DrawingExtent extent;
  const auto reach = [&extent](int column, int row) {
    extent.columns = std::max(extent.columns, column + 1);
    extent.rows = std::max(extent.rows, row + 1);
  };
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const LineCommand line = commands.command(i);
    if (line.status != ParseStatus::Ok) continue;
    const Command& c = line.command;
    const CommandSpec& spec = commandSpec(c.kind);
    if (spec.firstPoint < 0) continue;
    const int x = c.numbers[spec.firstPoint];
    const int y = c.numbers[spec.firstPoint + 1];
    if (c.kind == CommandKind::Comp) {
      reach(x + kBlockColumns - 1, y + kBlockRows - 1);
    } else if (c.kind == CommandKind::Text) {
      reach(x + std::max(static_cast<int>(c.text.size()), 1) - 1, y);
    } else {
      reach(x, y);
    }
    if (spec.secondPoint >= 0) reach(c.numbers[spec.secondPoint], c.numbers[spec.secondPoint + 1]);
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
