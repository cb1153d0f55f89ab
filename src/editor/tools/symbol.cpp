/*
 * Implements the symbol tool: a press records the current symbol at the cell, and a right press
 * rotates it. preview repaints the block at the last preview cell before stamping at the new one,
 * and erase repaints it.
 */
#include "editor/tools/symbol.h"

#include <algorithm>

#include "document/command.h"
#include "editor/tools/tool_context.h"
#include "symbols/current_symbol.h"

namespace ombrex {

void SymbolTool::press(ToolContext& context) {
  const auto [x, y] = context.current();
  // A press outside the active area records nothing.
  if (!context.grid().inActiveArea(x, y)) return;
  const CurrentSymbol& symbol = context.symbol();
  context.record({formatComp(symbol.number, symbol.orientation, x, y, symbol.isMirrored,
                             context.document().symbols().name(symbol.number))});
}

void SymbolTool::rightPress(ToolContext& context) {
  context.rotateSymbol();
  context.internalMove();
}

void SymbolTool::preview(ToolContext& context, Cell c) {
  Screen& screen = context.screen();
  const Cell p = context.previewCell();
  screen.repaintRange(context.grid(), p.column, p.row, p.column + kBlockColumns - 1,
                      p.row + kBlockRows - 1);
  Canvas canvas = context.canvas();
  stampCurrentSymbol(canvas, context.symbol(), c.column, c.row, Write::No);
  // Marks the span of both blocks as touched, old and new, so the area they cover together is
  // updated.
  screen.touchRange(std::min(c.column, p.column), std::min(c.row, p.row),
                    std::max(c.column, p.column) + kBlockColumns,
                    std::max(c.row, p.row) + kBlockRows);
}

void SymbolTool::erase(ToolContext& context) {
  const Cell p = context.previewCell();
  context.screen().repaintRange(context.grid(), p.column, p.row, p.column + kBlockColumns,
                                p.row + kBlockRows);
}

}  // namespace ombrex
