#include "editor/tools/typing.h"

#include "document/command.h"
#include "editor/paste_preview.h"
#include "editor/tools/tool_context.h"
#include "textio/text_commands.h"

namespace ombrex {

void CharacterTool::press(ToolContext& context) {
  const auto [x, y] = context.current();
  // A press in the margin beside or below the drawing names a cell outside the active area,
  // which the replay would never write: nothing is written or recorded.
  if (!context.grid().inActiveArea(x, y)) return;
  context.record({formatChar(context.toolCharacter(), x, y)});
}

void CharacterTool::preview(ToolContext& context, Cell c) {
  const Cell p = context.previewCell();
  context.screen().repaintRange(context.grid(), p.column, p.row, p.column + 1, p.row + 1);
  context.screen().draw(c.column, c.row, context.toolCharacter());
}

void CharacterTool::erase(ToolContext& context) {
  const Cell p = context.previewCell();
  context.screen().repaintRange(context.grid(), p.column, p.row, p.column, p.row);
}

bool textFits(const Grid& grid, std::string_view text, Cell at) {
  // The text must end at least one column before the last active column.
  return at.column + static_cast<int>(text.size()) < grid.columns() && at.row < grid.rows();
}

void TextTool::press(ToolContext& context) {
  const Cell at = context.current();
  const std::string& text = context.toolText();
  // The hint panel says why nothing is written.
  if (!textFits(context.grid(), text, at)) return;
  // The preview left out the spaces, which the grid now holds.
  context.record(textCommands(text, at.column, at.row));
}

void TextTool::preview(ToolContext& context, Cell c) {
  const Cell p = context.previewCell();
  const std::string& text = context.toolText();
  context.screen().repaintRange(context.grid(), p.column, p.row,
                                p.column + static_cast<int>(text.size()), p.row);
  if (!textFits(context.grid(), text, c)) context.screen().setInk(Ink::Red);
  stampScreenText(context.screen(), context.grid(), text, c.column, c.row);
}

void TextTool::erase(ToolContext& context) {
  const Cell p = context.previewCell();
  context.screen().repaintRange(context.grid(), p.column, p.row,
                                p.column + static_cast<int>(context.toolText().size()), p.row);
}

void EditorModeTool::erase(ToolContext& context) {
  context.flushTypedText();
}

bool EditorModeTool::cancel(ToolContext& context) {
  context.flushTypedText();
  context.chooseSymbolTool();
  return true;
}

}  // namespace ombrex
