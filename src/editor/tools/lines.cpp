/*
 * Implements the two-press line tools, built once each for straight, MagLine and direction lines.
 * The first press stores firstPoint, and the second press records one two-point command and clears
 * it. preview repaints what the last preview at previewCell covered, then draws the line to the
 * new cell without writing it to the grid. erase, rightPress and cancel repaint that preview and
 * drop the first point.
 */
#include "editor/tools/lines.h"

#include "document/command.h"
#include "editor/tools/tool_context.h"
#include "lines/magline.h"
#include "lines/straight_lines.h"

namespace ombrex {

template <Tool Kind>
void LineTool<Kind>::press(ToolContext& context) {
  // The first press only remembers its cell and records nothing.
  if (!firstPoint) {
    firstPoint = context.current();
    return;
  }
  const Cell a = *firstPoint;
  const Cell b = context.current();
  // Cleared before recording, so the tool afterwards waits for a new start point.
  firstPoint.reset();
  if constexpr (Kind == Tool::StraightLine) {
    context.record(
        {formatTwoPoint(CommandKind::Line, context.endMark(), a.column, a.row, b.column, b.row)});
  } else if constexpr (Kind == Tool::MagLine) {
    context.record({formatTwoPoint(CommandKind::MagLine, 1, a.column, a.row, b.column, b.row)});
  } else {
    context.record({formatTwoPoint(CommandKind::DirLine, 0, a.column, a.row, b.column, b.row)});
  }
}

template <Tool Kind>
void LineTool<Kind>::rightPress(ToolContext& context) {
  // Whether or not a first point waits.
  erase(context);
  firstPoint.reset();
}

template <Tool Kind>
void LineTool<Kind>::preview(ToolContext& context, Cell c) {
  // Before a start point exists there is nothing to draw.
  if (!firstPoint) return;
  const Grid& grid = context.grid();
  Screen& screen = context.screen();
  const Cell a = *firstPoint;
  const Cell p = context.previewCell();
  Canvas canvas = context.canvas();
  if constexpr (Kind == Tool::DirectionLine) {
    // A direction line stays inside the rectangle spanned by its ends, so repainting that
    // rectangle clears it.
    screen.repaintRange(grid, a.column, a.row, p.column, p.row);
    DrawDirectionLine(canvas, a.column, a.row, c.column, c.row, Write::No);
  } else {
    // The row and column bands through both ends of the old line hold every cell it drew.
    screen.repaintRange(grid, 0, p.row, grid.columns(), p.row);
    screen.repaintRange(grid, p.column, 0, p.column, grid.rows());
    screen.repaintRange(grid, 0, a.row, grid.columns(), a.row);
    screen.repaintRange(grid, a.column, 0, a.column, grid.rows());
    if constexpr (Kind == Tool::StraightLine) {
      DrawStraightLine(canvas, a.column, a.row, c.column, c.row, context.endMark(), Write::No);
    } else {
      Document& document = context.document();
      // Besides drawing, a MagLine preview reports its findings in the status panels.
      showMagLineReport(
          document.status,
          DrawMagLine(canvas, document.magLines(), a.column, a.row, c.column, c.row, Write::No),
          document.languageNumber);
    }
  }
}

template <Tool Kind>
void LineTool<Kind>::erase(ToolContext& context) {
  const Cell p = context.previewCell();
  if (firstPoint) {
    context.screen().repaintRange(context.grid(), firstPoint->column, firstPoint->row, p.column,
                                  p.row);
  }
}

template <Tool Kind>
bool LineTool<Kind>::cancel(ToolContext& context) {
  // Returns false when no first point is held.
  if (!firstPoint) return false;
  rightPress(context);
  return true;
}

// The header declares these instantiations extern, so this file is the only place they are built.
template struct LineTool<Tool::StraightLine>;
template struct LineTool<Tool::MagLine>;
template struct LineTool<Tool::DirectionLine>;

}  // namespace ombrex
