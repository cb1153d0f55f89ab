#include "editor/tools/shift.h"

#include "document/command.h"
#include "editor/tools/tool_context.h"

namespace ombrex {
namespace {

template <Tool Kind>
constexpr bool kShiftsRows = Kind == Tool::InsertRow || Kind == Tool::DeleteRow;

template <Tool Kind>
constexpr CommandKind kCommand = Kind == Tool::InsertRow      ? CommandKind::InsertRow
                                 : Kind == Tool::DeleteRow    ? CommandKind::DeleteRow
                                 : Kind == Tool::InsertColumn ? CommandKind::InsertColumn
                                                              : CommandKind::DeleteColumn;

}  // namespace

template <Tool Kind>
void ShiftTool<Kind>::press(ToolContext& context) {
  const Grid& grid = context.grid();
  const auto [column, row] = context.current();
  // A press in the margin below or beside the drawing names a row or column outside the active
  // area. Shifting there would empty cells the drawing keeps hidden, and the replay could not
  // repeat it at the largest size, so the press shifts nothing and records nothing.
  if (kShiftsRows<Kind> ? row < grid.rows() : column < grid.columns()) {
    context.record({formatShift(kCommand<Kind>, kShiftsRows<Kind> ? row : column)});
  }
  context.internalMove();
}

template <Tool Kind>
void ShiftTool<Kind>::preview(ToolContext& context, Cell c) {
  constexpr bool inserts = Kind == Tool::InsertRow || Kind == Tool::InsertColumn;
  const Ink ink = inserts ? Ink::Green : Ink::Red;
  if constexpr (kShiftsRows<Kind>) {
    context.screen().setGuides(GuideLines{GuideLines::Axis::Row, c.row, ink});
  } else {
    context.screen().setGuides(GuideLines{GuideLines::Axis::Column, c.column, ink});
  }
}

template <Tool Kind>
void ShiftTool<Kind>::erase(ToolContext& context) {
  const Grid& grid = context.grid();
  const Cell p = context.previewCell();
  if constexpr (kShiftsRows<Kind>) {
    context.screen().repaintRange(grid, 0, p.row, grid.columns(), p.row + 1);
  } else {
    context.screen().repaintRange(grid, p.column, 0, p.column + 1, grid.rows());
  }
}

template struct ShiftTool<Tool::InsertRow>;
template struct ShiftTool<Tool::DeleteRow>;
template struct ShiftTool<Tool::InsertColumn>;
template struct ShiftTool<Tool::DeleteColumn>;

}  // namespace ombrex
