#pragma once

#include <variant>

#include "editor/host.h"
#include "editor/tools/tool.h"

namespace ombrex {

// The selection tool waits for its first corner, then drags the frame from it, then holds the
// fixed rectangle while a move or copy waits for its target. Its presses are the editor's
// (selection.cpp): they ask the person and change the paste buffer.
struct SelectionTool : ToolBase {
  static constexpr Tool kind = Tool::Selection;
  struct WaitingForCorner {};
  struct Dragging {
    Cell firstCorner;
  };
  struct Fixed {
    Cell firstCorner;
    CellRect rect;
    SelectionAction action;
  };
  std::variant<WaitingForCorner, Dragging, Fixed> phase;
  void press(ToolContext& context);
  void preview(ToolContext& context, Cell at);
  void erase(ToolContext& context);
  // A frame being dragged goes, a moved block goes back where it was.
  bool cancel(ToolContext& context);
  bool holdsFirstPoint() const { return std::holds_alternative<Dragging>(phase); }
};

}  // namespace ombrex
