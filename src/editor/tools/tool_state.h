#pragma once

#include <variant>

#include "editor/tools/lines.h"
#include "editor/tools/move_delete.h"
#include "editor/tools/paste.h"
#include "editor/tools/rectangle.h"
#include "editor/tools/selection.h"
#include "editor/tools/shift.h"
#include "editor/tools/symbol.h"
#include "editor/tools/tool.h"
#include "editor/tools/typing.h"

namespace ombrex {

// Every tool, one alternative each: the editor's current tool is one of them. A new tool is a
// file under editor/tools/, its entry in `Tool` and its row here.
using ToolState = std::variant<NoTool, SymbolTool, RectangleTool, StraightLineTool, MagLineTool,
                               DirectionLineTool, InsertRowTool, DeleteRowTool, InsertColumnTool,
                               DeleteColumnTool, PasteTool, CharacterTool, TextTool, EditorModeTool,
                               MoveDeleteTool, SelectionTool>;

// A fresh state of the tool of that kind.
template <std::size_t I = 0>
ToolState toolOfKind(Tool kind) {
  if constexpr (I == std::variant_size_v<ToolState>) {
    return NoTool{};
  } else {
    using Alternative = std::variant_alternative_t<I, ToolState>;
    if (Alternative::kind == kind) return Alternative{};
    return toolOfKind<I + 1>(kind);
  }
}

}  // namespace ombrex
