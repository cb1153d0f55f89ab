#include "editor/tools/selection.h"

#include "editor/paste_preview.h"
#include "editor/tools/tool_context.h"
#include "lines/straight_lines.h"

namespace ombrex {

void SelectionTool::press(ToolContext& context) {
  context.selectionPress();
}

bool SelectionTool::cancel(ToolContext& context) {
  if (std::holds_alternative<WaitingForCorner>(phase)) return false;
  erase(context);
  // Ends this state: a moved block is drawn again from the list.
  context.restartSelectionTool();
  return true;
}

void SelectionTool::preview(ToolContext& context, Cell c) {
  // The old frame or block goes first.
  erase(context);
  if (const auto* dragging = std::get_if<Dragging>(&phase)) {
    const Cell a = dragging->firstCorner;
    context.screen().setInk(Ink::Green);
    Canvas canvas = context.canvas();
    DrawRectangle(canvas, a.column, a.row, c.column, c.row, Write::No);
  } else if (std::holds_alternative<Fixed>(phase)) {
    // The floating block of a move or copy waiting for its target.
    drawPasteBufferPreview(context.screen(), context.grid(), context.pasteBuffer(), c.column,
                           c.row);
  }
}

void SelectionTool::erase(ToolContext& context) {
  const Grid& grid = context.grid();
  Screen& screen = context.screen();
  const Cell p = context.previewCell();
  if (const auto* dragging = std::get_if<Dragging>(&phase)) {
    const Cell a = dragging->firstCorner;
    screen.repaintOutline(grid, a.column, a.row, p.column, p.row);
  } else if (const auto* fixed = std::get_if<Fixed>(&phase)) {
    const CellRect& r = fixed->rect;
    screen.repaintRange(grid, p.column, p.row, p.column + r.right - r.left,
                        p.row + r.bottom - r.top);
  }
}

}  // namespace ombrex
