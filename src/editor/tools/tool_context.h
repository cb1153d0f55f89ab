#pragma once

#include <string>
#include <variant>
#include <vector>

#include "document/document.h"
#include "editor/editor.h"

namespace ombrex {

// What a tool may use of the editor while it handles an event: the document, the cell under
// the mouse and the last preview's cell, the settings that outlive a tool, and the editor's
// actions. The editor makes one for each event it hands to its current tool.
class ToolContext {
 public:
  explicit ToolContext(Editor& editor) : editor_(editor) {}

  Document& document() { return editor_.document_; }
  const Grid& grid() { return editor_.document_.grid(); }
  Screen& screen() { return editor_.document_.screen; }
  Canvas canvas() { return editor_.document_.previewCanvas(); }
  // The cell of the press or move being handled, and where the last preview was drawn.
  Cell current() const { return editor_.current_; }
  Cell previewCell() const { return editor_.preview_; }

  const CurrentSymbol& symbol() const { return editor_.symbol_; }
  std::uint8_t endMark() const { return editor_.endMark_; }
  std::uint8_t toolCharacter() const { return editor_.toolCharacter_; }
  const std::string& toolText() const { return editor_.toolText_; }
  const PasteBuffer& pasteBuffer() const { return editor_.pasteBuffer_; }

  // Appends one user action's commands.
  void record(const std::vector<std::string>& lines) { editor_.record(lines); }
  // Draws the grid anew from the list.
  void replayAll() { editor_.redraw(); }
  void internalMove() { editor_.internalMove(); }
  void rotateSymbol() { editor_.rotateSymbol(); }
  // The editor's own parts that keys and menus reach too.
  void pickItem() { editor_.pickItem(); }
  void selectionPress() { editor_.selectionPress(); }
  void flushTypedText() { editor_.flushTypedText(); }
  void restartSelectionTool() { editor_.restartSelectionTool(); }
  // The symbol tool with the current symbol, as the symbol list chooses it.
  void chooseSymbolTool() { editor_.chooseSymbolFromList(editor_.symbolListIndex()); }
  // The current tool, when it is of type T (a press may have changed it).
  template <typename T>
  T* currentTool() {
    return std::get_if<T>(&editor_.state_);
  }

 private:
  Editor& editor_;
};

}  // namespace ombrex
