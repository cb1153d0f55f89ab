/*
 * Implements the paste tool: each press records the paste buffer's commands at the pressed cell,
 * and the preview floats the buffer under the mouse.
 */
#include "editor/tools/paste.h"

#include "editor/paste_preview.h"
#include "editor/tools/tool_context.h"
#include "textio/paste_buffer.h"

namespace ombrex {

void PasteTool::press(ToolContext& context) {
  const auto [column, row] = context.current();
  context.record(pasteCommands(context.pasteBuffer(), column, row));
}

bool PasteTool::cancel(ToolContext& context) {
  // Clears the floating block before the symbol tool takes over.
  context.screen().fullRepaint(context.grid());
  context.chooseSymbolTool();
  return true;
}

void PasteTool::preview(ToolContext& context, Cell c) {
  // The floating block can cover any area.
  context.screen().fullRepaint(context.grid());
  drawPasteBufferPreview(context.screen(), context.grid(), context.pasteBuffer(), c.column, c.row);
}

}  // namespace ombrex
