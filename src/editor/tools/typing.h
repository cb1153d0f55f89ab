#pragma once

#include <string>
#include <string_view>

#include "base/grid.h"
#include "editor/tools/tool.h"

namespace ombrex {

// Writes the tool character at the pressed cell.
struct CharacterTool : ToolBase {
  static constexpr Tool kind = Tool::Character;
  void press(ToolContext& context);
  void preview(ToolContext& context, Cell at);
  void erase(ToolContext& context);
};

// Whether a text written from the cell on stays inside the active area with a column to spare,
// as the text tool requires; one that does not is previewed in the warning colour and not
// written.
bool textFits(const Grid& grid, std::string_view text, Cell at);

// Writes the tool text from the pressed cell on.
struct TextTool : ToolBase {
  static constexpr Tool kind = Tool::Text;
  void press(ToolContext& context);
  void preview(ToolContext& context, Cell at);
  void erase(ToolContext& context);
};

// Editor mode: typed characters go to the text cursor (the editor handles the keys); leaving
// the drawing records what was typed.
struct EditorModeTool : ToolBase {
  static constexpr Tool kind = Tool::EditorMode;
  // The characters typed since the last flush (at most 255); not empty while a text waits to be
  // recorded.
  std::string typed;
  void erase(ToolContext& context);
  // Records what was typed and ends editor mode; the symbol tool follows.
  bool cancel(ToolContext& context);
};

}  // namespace ombrex
