#include "editor/tools/move_delete.h"

#include "editor/tools/tool_context.h"

namespace ombrex {

void MoveDeleteTool::press(ToolContext& context) {
  // Picking a line selects the straight-line tool, which takes this same press as its first
  // point; a picked symbol or text waits for the next press. The pick may end this tool, so
  // nothing of it is used after.
  context.pickItem();
  if (auto* line = context.currentTool<StraightLineTool>()) line->press(context);
}

}  // namespace ombrex
