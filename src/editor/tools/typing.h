#pragma once

#include <string>

#include "editor/tools/tool.h"

namespace ombrex {

// Writes the tool character at the pressed cell.
struct CharacterTool : ToolBase {
  static constexpr Tool kind = Tool::Character;
  void press(ToolContext& context);
  void preview(ToolContext& context, Cell at);
  void erase(ToolContext& context);
};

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
