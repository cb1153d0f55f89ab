#pragma once

#include "editor/tools/tool.h"

namespace ombrex {

// Drops the paste buffer at the pressed cell; the floating block follows the mouse.
struct PasteTool : ToolBase {
  static constexpr Tool kind = Tool::Paste;
  void press(ToolContext& context);
  void preview(ToolContext& context, Cell at);
  // Drops the floating block; the symbol tool follows.
  bool cancel(ToolContext& context);
};

}  // namespace ombrex
