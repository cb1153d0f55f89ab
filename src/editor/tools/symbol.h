#pragma once

#include "editor/tools/tool.h"

namespace ombrex {

// Stamps the current symbol; a right press rotates it.
struct SymbolTool : ToolBase {
  static constexpr Tool kind = Tool::Symbol;
  void press(ToolContext& context);
  void rightPress(ToolContext& context);
  void preview(ToolContext& context, Cell at);
  void erase(ToolContext& context);
};

}  // namespace ombrex
