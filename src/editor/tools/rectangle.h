#pragma once

#include <optional>

#include "editor/tools/tool.h"

namespace ombrex {

// A rectangle from two corners; a right press drops the first corner.
struct RectangleTool : ToolBase {
  static constexpr Tool kind = Tool::Rectangle;
  std::optional<Cell> firstCorner;  // none: waiting for it
  void press(ToolContext& context);
  void rightPress(ToolContext& context);
  void preview(ToolContext& context, Cell at);
  void erase(ToolContext& context);
  bool cancel(ToolContext& context);
  bool holdsFirstPoint() const { return firstCorner.has_value(); }
};

}  // namespace ombrex
