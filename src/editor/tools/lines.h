#pragma once

#include <optional>

#include "editor/tools/tool.h"

namespace ombrex {

// The two-point line tools: the first press keeps its cell, the second draws from it; a right
// press drops the first point.
template <Tool Kind>
struct LineTool : ToolBase {
  static constexpr Tool kind = Kind;
  std::optional<Cell> firstPoint;  // none: waiting for it
  void press(ToolContext& context);
  void rightPress(ToolContext& context);
  void preview(ToolContext& context, Cell at);
  void erase(ToolContext& context);
  bool cancel(ToolContext& context);
  bool holdsFirstPoint() const { return firstPoint.has_value(); }
};

using StraightLineTool = LineTool<Tool::StraightLine>;
using MagLineTool = LineTool<Tool::MagLine>;
using DirectionLineTool = LineTool<Tool::DirectionLine>;
extern template struct LineTool<Tool::StraightLine>;
extern template struct LineTool<Tool::MagLine>;
extern template struct LineTool<Tool::DirectionLine>;

}  // namespace ombrex
