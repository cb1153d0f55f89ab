#include "editor/editor.h"

namespace ombrex {

void Editor::selectCharacterTool(std::uint8_t ch) {
  selectTool(Tool::Character);
  toolCharacter_ = ch;
}

void Editor::selectTextTool(std::string_view textEditText) {
  selectTool(Tool::Text);
  toolText_ = textEditText;
}

void Editor::selectEditorMode() {
  selectTool(Tool::EditorMode);
}

void Editor::selectEraser(int orientation) {
  static_cast<void>(orientation);
}

void Editor::blinkTick() {}

}  // namespace ombrex
