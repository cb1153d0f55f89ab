#pragma once

#include "editor/tools/tool.h"

namespace ombrex {

// Inserting or deleting a row or a column at the pressed cell; the preview is a guide line
// through it.
template <Tool Kind>
struct ShiftTool : ToolBase {
  static constexpr Tool kind = Kind;
  void press(ToolContext& context);
  void preview(ToolContext& context, Cell at);
  void erase(ToolContext& context);
};

using InsertRowTool = ShiftTool<Tool::InsertRow>;
using DeleteRowTool = ShiftTool<Tool::DeleteRow>;
using InsertColumnTool = ShiftTool<Tool::InsertColumn>;
using DeleteColumnTool = ShiftTool<Tool::DeleteColumn>;
extern template struct ShiftTool<Tool::InsertRow>;
extern template struct ShiftTool<Tool::DeleteRow>;
extern template struct ShiftTool<Tool::InsertColumn>;
extern template struct ShiftTool<Tool::DeleteColumn>;

}  // namespace ombrex
