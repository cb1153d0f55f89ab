#pragma once

#include <cstdint>

#include "base/cell.h"

namespace ombrex {

// The tool that decides what a press on the drawing means. Exactly one is current once the
// window has been shown. Each has a type of its own under editor/tools/ (tool_state.h lists
// them), whose `kind` is its entry here.
enum class Tool : std::uint8_t {
  None,  // before the window first selects a symbol
  Symbol,
  Rectangle,
  StraightLine,
  MagLine,
  DirectionLine,
  InsertRow,
  DeleteRow,
  InsertColumn,
  DeleteColumn,
  Paste,
  Character,
  Text,
  EditorMode,
  MoveDelete,
  Selection,
};

class ToolContext;

// What a tool does: a left press, a right press, the preview at the cell under the mouse,
// taking that preview away again, and cancelling what it holds. A tool type names the ones it does;
// the others do nothing. A tool's type holds what the tool keeps while it is current (a first
// point, a phase), so nothing of a tool outlives it.
struct ToolBase {
  void press(ToolContext&) {}
  void rightPress(ToolContext&) {}
  void preview(ToolContext&, Cell /*at*/) {}
  void erase(ToolContext&) {}
  // Escape: drops what the tool holds (a first point, a frame, a floating block); whether it
  // held anything. A tool whose cancel may end it uses nothing of itself afterwards.
  bool cancel(ToolContext&) { return false; }
  // Whether the tool holds a first point and waits for the second, which a drag's release gives.
  bool holdsFirstPoint() const { return false; }
};

// Before the window first selects a symbol.
struct NoTool : ToolBase {
  static constexpr Tool kind = Tool::None;
};

}  // namespace ombrex
