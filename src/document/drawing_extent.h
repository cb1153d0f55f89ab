#pragma once

#include <cstddef>
#include <optional>

#include "base/cell.h"
#include "document/command.h"
#include "document/command_list.h"

namespace ombrex {

// How far a drawing reaches: one past the farthest column and row that any command writes (a
// symbol's whole block, a text's last character, the far end of a line or rectangle, a
// character's cell). Row and column shifts name no cell of their own.
struct DrawingExtent {
  int columns = 0;
  int rows = 0;
};
DrawingExtent drawingExtent(const CommandList& commands);

// The cells one command may write, clipped to nothing: a symbol's whole block, a text's
// characters, the rectangle spanned by the two points of a line. None for the row and column
// shifts, which move every cell after their row or column.
std::optional<CellRect> commandCells(const Command& command);

// The index in kActiveSizes of the smallest active size that holds the extent; none when not
// even the largest does.
std::optional<std::size_t> smallestSizeHolding(DrawingExtent extent);

}  // namespace ombrex
