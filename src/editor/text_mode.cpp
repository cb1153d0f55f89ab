#include <algorithm>

#include "document/command.h"
#include "editor/editor.h"
#include "textio/text_commands.h"

namespace ombrex {
namespace {

// The typed text keeps no more characters than this; the grid still receives the rest.
constexpr std::size_t kMaxTypedText = 255;

// A line feed in a command would split it into two lines of the circuit file.
constexpr std::uint8_t kLineFeed = 10;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tool selection

void Editor::selectCharacterTool(std::uint8_t ch) {
  toolCharacter_ = ch;
  selectTool(Tool::Character);
}

void Editor::selectTextTool(std::string_view textEditText) {
  toolText_ = textEditText;
  selectTool(Tool::Text);
}

void Editor::startEditorMode() {
  enterTool(EditorModeTool{});
  // The blink phase is kept: the ticks show the box at the cursor's last place.
  setBlinkTimer(TimerState::Running);
}

void Editor::selectEraser(int orientation) {
  const int eraser = document_.symbols().eraserNumber();
  if (!document_.symbols().has(eraser) || orientation < 1 || orientation > 4) {
    // No eraser in the library: the tool and the symbol stay, and the window shows them again
    // instead of a pressed eraser button.
    host_.toolChanged();
    return;
  }
  resetTool();
  state_ = SymbolTool{};
  symbol_.orientation = orientation;
  chooseSymbol(symbol_, document_.symbols(), eraser, document_.status);
  host_.toolChanged();
}

// ---------------------------------------------------------------------------------------------
// Editor mode

void Editor::keepTextCursorInActiveArea() {
  // A press in the margin, or a smaller active size chosen later, would put the cursor where
  // nothing typed can be seen or replayed.
  const Grid& grid = document_.grid();
  textCursor_.column = std::clamp(textCursor_.column, 0, grid.columns() - 1);
  textCursor_.row = std::clamp(textCursor_.row, 0, grid.rows() - 1);
}

void Editor::moveTextCursor() {
  flushTypedText();
  Screen& screen = document_.screen;
  screen.repaintRange(document_.grid(), textCursor_.column, textCursor_.row, textCursor_.column,
                      textCursor_.row);
  screen.setCursorBox(std::nullopt);
  textCursor_ = current_;
  keepTextCursorInActiveArea();
  typedStartColumn_ = textCursor_.column;
}

void Editor::typeCharacter(EditorModeTool& mode, std::uint8_t ch) {
  if (ch == kLineFeed) return;
  keepTextCursorInActiveArea();
  // A new text starts where the cursor is.
  if (mode.typed.empty()) typedStartColumn_ = textCursor_.column;
  if (mode.typed.size() < kMaxTypedText) mode.typed += static_cast<char>(ch);
  const auto [column, row] = textCursor_;
  document_.typeCell(column, row, ch);
  // In the last active column the cursor stays, and further characters overwrite that cell.
  if (column < document_.grid().columns() - 1) ++textCursor_.column;
}

void Editor::editorKey(EditorModeTool& mode, Key key) {
  const Grid& grid = document_.grid();
  keepTextCursorInActiveArea();
  Cell& cursor = textCursor_;
  if (key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right ||
      key == Key::Backspace || key == Key::Return) {
    if (key == Key::Backspace) {
      // Everything typed taken back, the next character starts a new text at the cursor, so
      // the recorded column is where that text really begins.
      if (!mode.typed.empty()) mode.typed.pop_back();
    } else {
      flushTypedText();
    }
    document_.screen.repaintRange(grid, cursor.column, cursor.row, cursor.column, cursor.row);
    setBlinkTimer(TimerState::Stopped);

    if (key == Key::Up && cursor.row > 0) --cursor.row;
    if (key == Key::Down && cursor.row < grid.rows() - 1) ++cursor.row;
    if (key == Key::Right && cursor.column < grid.columns() - 1) ++cursor.column;
    if ((key == Key::Left || key == Key::Backspace) && cursor.column > 0) --cursor.column;
    if (key == Key::Backspace) {
      document_.typeCell(cursor.column, cursor.row, ' ');
    }
    if (key == Key::Return && cursor.row < grid.rows() - 1) {
      ++cursor.row;
      cursor.column = typedStartColumn_;
    }
  }
  drawTextCursor();
}

void Editor::flushTypedText() {
  EditorModeTool* mode = editorMode();
  if (!mode || mode->typed.empty()) return;
  // Every key that changes the row flushes first, so the cursor's row is the text's row.
  const int row = textCursor_.row;
  std::string typed = std::move(mode->typed);
  mode->typed.clear();
  if (typed.size() == 1) {
    record({formatChar(static_cast<std::uint8_t>(typed[0]), typedStartColumn_, row)});
  } else if (typed.size() > 1) {
    record(textCommands(typed, typedStartColumn_, row));
  }
}

void Editor::drawTextCursor() {
  keepTextCursorInActiveArea();
  document_.screen.setCursorBox(CursorBox{textCursor_.column, textCursor_.row});
  blinkPhase_ = true;
  if (!blinkRunning_) setBlinkTimer(TimerState::Running);
}

void Editor::setBlinkTimer(TimerState state) {
  blinkRunning_ = state == TimerState::Running;
  host_.setBlinkTimer(state);
}

void Editor::blinkTick() {
  if (!editorMode()) return;
  if (blinkPhase_) {
    drawTextCursor();
  } else {
    document_.screen.repaintRange(document_.grid(), textCursor_.column, textCursor_.row,
                                  textCursor_.column, textCursor_.row);
    document_.screen.setCursorBox(std::nullopt);
  }
  blinkPhase_ = !blinkPhase_;
}

}  // namespace ombrex
