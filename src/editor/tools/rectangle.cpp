/*
 * Implements the two-corner rectangle tool. press stores the first corner and then records the
 * rectangle. preview and erase repaint the outline between the first corner and the last preview
 * cell, and rightPress redraws from the list.
 */
#include "editor/tools/rectangle.h"

#include "document/command.h"
#include "editor/tools/tool_context.h"
#include "lines/straight_lines.h"

namespace ombrex {

void RectangleTool::press(ToolContext& context) {
  if (!firstCorner) {
    firstCorner = context.current();
    return;
  }
  const Cell a = *firstCorner;
  const Cell b = context.current();
  firstCorner.reset();
  context.record({formatTwoPoint(CommandKind::Rect, 0, a.column, a.row, b.column, b.row)});
}

void RectangleTool::rightPress(ToolContext& context) {
  // A full redraw clears the preview whatever area it covered.
  context.replayAll();
  // The replay runs no editor code, so this is still the current tool.
  firstCorner.reset();
}

bool RectangleTool::cancel(ToolContext& context) {
  // Returns false when no first corner is held.
  if (!firstCorner) return false;
  rightPress(context);
  return true;
}

void RectangleTool::preview(ToolContext& context, Cell c) {
  if (!firstCorner) return;
  const Cell a = *firstCorner;
  const Cell p = context.previewCell();
  // Repaints only the outline's cells, since the preview drew nothing else.
  context.screen().repaintOutline(context.grid(), a.column, a.row, p.column, p.row);
  Canvas canvas = context.canvas();
  DrawRectangle(canvas, a.column, a.row, c.column, c.row, Write::No);
}

void RectangleTool::erase(ToolContext& context) {
  if (!firstCorner) return;
  const Cell a = *firstCorner;
  const Cell p = context.previewCell();
  context.screen().repaintOutline(context.grid(), a.column, a.row, p.column, p.row);
}

}  // namespace ombrex
