#include "editor/editor.h"

namespace ombrex {

void Editor::selectSelectionTool() {
  pasteBuffer_.clear();
  selectTool(Tool::Selection);
}

}  // namespace ombrex
