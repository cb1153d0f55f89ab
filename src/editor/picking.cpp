#include "editor/editor.h"

namespace ombrex {

void Editor::selectMoveDeleteTool() {
  selectTool(Tool::MoveDelete);
}

}  // namespace ombrex
