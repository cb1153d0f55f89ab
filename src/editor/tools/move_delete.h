#pragma once

#include "editor/tools/tool.h"

namespace ombrex {

// Picks the item anchored at the pressed cell: it leaves the drawing and its tool takes it, so
// the next press places it again (or nothing does, and it stays deleted).
struct MoveDeleteTool : ToolBase {
  static constexpr Tool kind = Tool::MoveDelete;
  void press(ToolContext& context);
};

}  // namespace ombrex
