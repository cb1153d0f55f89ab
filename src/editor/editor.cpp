#include "editor/editor.h"

#include <algorithm>
#include <utility>

#include "base/file_io.h"
#include "document/command.h"
#include "editor/paste_preview.h"
#include "lines/magline.h"
#include "lines/straight_lines.h"
#include "textio/ascii_text.h"
#include "textio/paste_buffer.h"

namespace ombrex {
namespace {

constexpr std::string_view kClearQuestion = "Wirklich ALLES löschen?\rDelete ALL?";
constexpr std::string_view kClearCaption = "Vorsicht!";

// Characters that reach the key-press handler but are editor keys, not typed text.
constexpr std::uint8_t kBackspaceChar = 8;
constexpr std::uint8_t kReturnChar = 13;

// The status bar panels that follow the mouse.
constexpr int kColumnPanel = 0;
constexpr int kRowPanel = 1;

struct ActiveSize {
  int columns;
  int rows;
};

constexpr ActiveSize sizeOf(SizeChoice size) {
  switch (size) {
    case SizeChoice::Size1:
      return {72, 36};
    case SizeChoice::Size2:
      return {72, 49};
    case SizeChoice::Size3:
      return {100, 49};
    case SizeChoice::Size4:
      return {200, 70};
  }
  return {72, 36};
}

}  // namespace

Editor::Editor(Document& document, Host& host) : document_(document), host_(host) {}

int Editor::surfaceWidth() const {
  return document_.grid.columns() * document_.metrics.width + 2;
}

int Editor::surfaceHeight() const {
  return document_.grid.rows() * document_.metrics.height + 2;
}

bool Editor::isLineTool() const {
  return tool_ == Tool::StraightLine || tool_ == Tool::MagLine || tool_ == Tool::DirectionLine;
}

bool Editor::isRowTool() const {
  return tool_ == Tool::InsertRow || tool_ == Tool::DeleteRow;
}

bool Editor::isColumnTool() const {
  return tool_ == Tool::InsertColumn || tool_ == Tool::DeleteColumn;
}

// ---------------------------------------------------------------------------------------------
// Tool selection

void Editor::resetTool() {
  // Leaves the first point and corner, the preview cell, the text cursor and the paste buffer as
  // they are, and repaints nothing: a preview or cursor box on the screen stays until its cells
  // are repainted.
  if (tool_ == Tool::EditorMode) flushTypedText();
  // A move waiting for its target has blanked its area in the grid; leaving it undone shows
  // the drawing of the list again.
  const bool floatingMove = tool_ == Tool::Selection && selectionFixed_ &&
                            action_ == SelectionAction::Move;
  pickPending_ = false;
  tool_ = Tool::None;
  waitingForFirstPoint_ = false;
  waitingForFirstCorner_ = false;
  selectionFixed_ = false;
  targetChosen_ = false;
  if (blinkRunning_) setBlinkTimer(TimerState::Stopped);
  if (floatingMove) showReplayMessages(replay(document_));
}

void Editor::selectTool(Tool tool) {
  resetTool();
  tool_ = tool;
  waitingForFirstPoint_ = isLineTool();
  waitingForFirstCorner_ = tool == Tool::Rectangle || tool == Tool::Selection;
  host_.toolChanged();
}

void Editor::chooseSymbolFromList(int index) {
  resetTool();
  tool_ = Tool::Symbol;
  chooseSymbol(symbol_, document_.symbols, index + 1, document_.status);
  host_.toolChanged();
}

void Editor::selectStraightLineTool(std::uint8_t endMark) {
  endMark_ = endMark;
  selectTool(Tool::StraightLine);
}

void Editor::selectRectangleTool() {
  selectTool(Tool::Rectangle);
}
void Editor::selectMagLineTool() {
  selectTool(Tool::MagLine);
}
void Editor::selectDirectionLineTool() {
  selectTool(Tool::DirectionLine);
}
void Editor::selectInsertRowTool() {
  selectTool(Tool::InsertRow);
}
void Editor::selectDeleteRowTool() {
  selectTool(Tool::DeleteRow);
}
void Editor::selectInsertColumnTool() {
  selectTool(Tool::InsertColumn);
}
void Editor::selectDeleteColumnTool() {
  selectTool(Tool::DeleteColumn);
}

void Editor::pasteFromClipboard() {
  pasteBuffer_ = pasteBufferFromClipboard(host_.clipboardText());
  selectTool(Tool::Paste);
}

void Editor::startPasteMode(PasteBuffer lines) {
  pasteBuffer_ = std::move(lines);
  selectTool(Tool::Paste);
}

void Editor::openAscii(PasteBuffer lines) {
  pasteBuffer_ = std::move(lines);
  selectTool(Tool::Paste);
  // One drop at the origin, as a move to pixel (1, 1) and a left press there would make it, but
  // replacing the whole drawing in one action.
  mouseMove(1, 1);
  unsaved_ = true;
  CommandList dropped;
  for (const std::string& line : pasteCommands(pasteBuffer_, 0, 0)) dropped.push_back(line);
  rewrite(std::move(dropped));
  chooseSymbolFromList(symbolListIndex());
}

void Editor::rotateSymbol() {
  ombrex::rotateSymbol(symbol_, document_.symbols, document_.languageNumber, document_.status);
}

void Editor::mirrorSymbol() {
  ombrex::mirrorSymbol(symbol_, document_.languageNumber, document_.status);
}

// ---------------------------------------------------------------------------------------------
// Mouse presses

void Editor::mouseDown(MouseButton button, int pixelX, int pixelY) {
  if (pixelX < 0 || pixelY < 0 || pixelX >= surfaceWidth() || pixelY >= surfaceHeight()) return;
  unsaved_ = true;
  // The surface is two pixels larger than the active area, so a press in that margin gives the
  // column or row just past the last active one, and no further.
  const Grid& grid = document_.grid;
  current_ = {std::min(pixelX / std::max(document_.metrics.width, 1), grid.columns()),
              std::min(pixelY / std::max(document_.metrics.height, 1), grid.rows())};
  if (tool_ == Tool::EditorMode) moveTextCursor();
  if (button == MouseButton::Right) rightPress();
  if (button == MouseButton::Left) leftPress();
}

void Editor::rightPress() {
  // None of these look at the waiting flag: a right press before any first point acts the same.
  if (tool_ == Tool::Rectangle) {
    showReplayMessages(replay(document_));
    waitingForFirstCorner_ = true;
  } else if (isLineTool()) {
    erasePreview();
    waitingForFirstPoint_ = true;
  } else if (tool_ == Tool::Symbol) {
    rotateSymbol();
    internalMove();
  }
}

void Editor::leftPress() {
  // The checks run one after another, each against the tool current at that moment: picking an
  // item may select the item's tool within the same press, and the check of that tool then
  // takes the pressed cell.
  if (tool_ == Tool::Symbol && document_.grid.inActiveArea(current_.column, current_.row)) {
    stampSymbol();
  }
  if (tool_ == Tool::Character) pressCharacterTool();
  if (tool_ == Tool::Text) pressTextTool();
  if (isRowTool() || isColumnTool()) {
    pressShiftTool();
    internalMove();
  }
  if (tool_ == Tool::MoveDelete) pickItem();
  if (tool_ == Tool::Rectangle) pressRectangleTool();
  if (tool_ == Tool::Selection) selectionPress();
  if (isLineTool()) pressLineTool();
  if (tool_ == Tool::Paste) record(pasteCommands(pasteBuffer_, current_.column, current_.row));
}

void Editor::stampSymbol() {
  const auto [x, y] = current_;
  record({formatComp(symbol_.number, symbol_.orientation, x, y, symbol_.isMirrored,
                     document_.symbols.name(symbol_.number))});
}

void Editor::pressShiftTool() {
  const Grid& grid = document_.grid;
  const auto [column, row] = current_;
  // A press in the margin below or beside the drawing names a row or column outside the active
  // area. Shifting there would empty cells the drawing keeps hidden, and the replay could not
  // repeat it at the largest size, so the press shifts nothing and records nothing.
  if (isRowTool()) {
    if (row >= grid.rows()) return;
    record({formatShift(tool_ == Tool::InsertRow ? CommandKind::InsertRow : CommandKind::DeleteRow,
                        row)});
  } else {
    if (column >= grid.columns()) return;
    record({formatShift(
        tool_ == Tool::InsertColumn ? CommandKind::InsertColumn : CommandKind::DeleteColumn,
        column)});
  }
}

void Editor::pressRectangleTool() {
  if (waitingForFirstCorner_) {
    firstCorner_ = current_;
    waitingForFirstCorner_ = false;
    return;
  }
  const Cell a = firstCorner_;
  const Cell b = current_;
  waitingForFirstCorner_ = true;
  record({formatTwoPoint(CommandKind::Rect, 0, a.column, a.row, b.column, b.row)});
}

void Editor::pressLineTool() {
  if (waitingForFirstPoint_) {
    firstPoint_ = current_;
    waitingForFirstPoint_ = false;
    return;
  }
  waitingForFirstPoint_ = true;
  const Cell a = firstPoint_;
  const Cell b = current_;
  if (tool_ == Tool::MagLine) {
    record({formatTwoPoint(CommandKind::MagLine, 1, a.column, a.row, b.column, b.row)});
  } else if (tool_ == Tool::DirectionLine) {
    record({formatTwoPoint(CommandKind::DirLine, 0, a.column, a.row, b.column, b.row)});
  } else {
    record({formatTwoPoint(CommandKind::Line, endMark_, a.column, a.row, b.column, b.row)});
  }
}

// ---------------------------------------------------------------------------------------------
// Mouse moves and previews

void Editor::mouseMove(int pixelX, int pixelY) {
  move(pixelX, pixelY, MoveSource::Surface);
}

void Editor::internalMove() {
  move(current_.column * document_.metrics.width, current_.row * document_.metrics.height,
       MoveSource::Internal);
}

void Editor::move(int pixelX, int pixelY, MoveSource source) {
  // Truncated toward zero and not limited: a move outside the active area (possible while a held
  // button keeps the mouse captured) changes nothing at all.
  const Cell cell{pixelX / std::max(document_.metrics.width, 1),
                  pixelY / std::max(document_.metrics.height, 1)};
  if (!document_.grid.inActiveArea(cell.column, cell.row)) return;
  current_ = cell;
  document_.status.setPanelText(kColumnPanel, "x:" + std::to_string(cell.column));
  document_.status.setPanelText(kRowPanel, "y:" + std::to_string(cell.row));
  if (cell != preview_ || source == MoveSource::Internal) showPreview(cell);
  preview_ = cell;
}

void Editor::showPreview(Cell c) {
  Grid& grid = document_.grid;
  Screen& screen = document_.screen;
  Canvas canvas = document_.canvas();
  const Cell p = preview_;
  const int columns = grid.columns();
  const int rows = grid.rows();
  // What follows the mouse is drawn in its own ink, so it stands apart from the drawing.
  screen.setInk(Ink::Preview);

  if (tool_ == Tool::Symbol) {
    screen.repaintRange(grid, p.column, p.row, p.column + kBlockColumns - 1,
                        p.row + kBlockRows - 1);
    stampCurrentSymbol(canvas, symbol_, c.column, c.row, Write::No);
    screen.touchRange(std::min(c.column, p.column), std::min(c.row, p.row),
                      std::max(c.column, p.column) + kBlockColumns,
                      std::max(c.row, p.row) + kBlockRows);
  }
  if (tool_ == Tool::Character) {
    screen.repaintRange(grid, p.column, p.row, p.column + 1, p.row + 1);
    screen.draw(c.column, c.row, toolCharacter_);
  }
  if (tool_ == Tool::Text) {
    screen.repaintRange(grid, p.column, p.row, p.column + static_cast<int>(toolText_.size()),
                        p.row);
    stampScreenText(screen, grid, toolText_, c.column, c.row);
  }
  if (isRowTool()) {
    screen.setGuides(
        GuideLines{GuideLines::Axis::Row, c.row, tool_ == Tool::InsertRow ? Ink::Green : Ink::Red});
  }
  if (isColumnTool()) {
    screen.setGuides(GuideLines{GuideLines::Axis::Column, c.column,
                                tool_ == Tool::InsertColumn ? Ink::Green : Ink::Red});
  }
  if (tool_ == Tool::Rectangle && !waitingForFirstCorner_) {
    const Cell a = firstCorner_;
    screen.repaintOutline(grid, a.column, a.row, p.column, p.row);
    DrawRectangle(canvas, a.column, a.row, c.column, c.row, Write::No);
  }
  if (tool_ == Tool::Selection && !waitingForFirstCorner_ && !selectionFixed_) {
    const Cell a = firstCorner_;
    screen.repaintOutline(grid, a.column, a.row, p.column, p.row);
    screen.setInk(Ink::Green);
    DrawRectangle(canvas, a.column, a.row, c.column, c.row, Write::No);
    screen.setInk(Ink::Preview);
  }
  if ((tool_ == Tool::StraightLine || tool_ == Tool::MagLine) && !waitingForFirstPoint_) {
    // The row and column bands through both ends of the old line hold every cell it drew.
    const Cell a = firstPoint_;
    screen.repaintRange(grid, 0, p.row, columns, p.row);
    screen.repaintRange(grid, p.column, 0, p.column, rows);
    screen.repaintRange(grid, 0, a.row, columns, a.row);
    screen.repaintRange(grid, a.column, 0, a.column, rows);
    if (tool_ == Tool::StraightLine) {
      DrawStraightLine(canvas, a.column, a.row, c.column, c.row, endMark_, Write::No);
    } else {
      DrawMagLine(canvas, document_.magLines, a.column, a.row, c.column, c.row, Write::No);
    }
  }
  if (tool_ == Tool::DirectionLine && !waitingForFirstPoint_) {
    const Cell a = firstPoint_;
    screen.repaintRange(grid, a.column, a.row, p.column, p.row);
    DrawDirectionLine(canvas, a.column, a.row, c.column, c.row, Write::No);
  }
  if (tool_ == Tool::Paste) {
    // The floating block can cover any area.
    screen.fullRepaint(grid);
    drawPasteBufferPreview(screen, grid, pasteBuffer_, c.column, c.row);
  }
  if (tool_ == Tool::Selection && selectionFixed_) {
    // The floating block of a move or copy waiting for its target.
    const SelectionRect& r = selection_;
    screen.repaintRange(grid, p.column, p.row, p.column + r.right - r.left,
                        p.row + r.bottom - r.top);
    drawPasteBufferPreview(screen, grid, pasteBuffer_, c.column, c.row);
  }
  screen.setInk(Ink::Normal);
}

void Editor::erasePreview() {
  Grid& grid = document_.grid;
  Screen& screen = document_.screen;
  const Cell p = preview_;
  if (tool_ == Tool::Symbol) {
    screen.repaintRange(grid, p.column, p.row, p.column + kBlockColumns, p.row + kBlockRows);
  } else if (isLineTool() && !waitingForFirstPoint_) {
    screen.repaintRange(grid, firstPoint_.column, firstPoint_.row, p.column, p.row);
  } else if ((tool_ == Tool::Rectangle || tool_ == Tool::Selection) && !waitingForFirstCorner_ &&
             !selectionFixed_) {
    screen.repaintOutline(grid, firstCorner_.column, firstCorner_.row, p.column, p.row);
  } else if (tool_ == Tool::Selection && selectionFixed_) {
    const SelectionRect& r = selection_;
    screen.repaintRange(grid, p.column, p.row, p.column + r.right - r.left,
                        p.row + r.bottom - r.top);
  } else if (isRowTool()) {
    screen.repaintRange(grid, 0, p.row, grid.columns(), p.row + 1);
  } else if (isColumnTool()) {
    screen.repaintRange(grid, p.column, 0, p.column + 1, grid.rows());
  } else if (tool_ == Tool::Text) {
    screen.repaintRange(grid, p.column, p.row, p.column + static_cast<int>(toolText_.size()),
                        p.row);
  } else if (tool_ == Tool::Character) {
    screen.repaintRange(grid, p.column, p.row, p.column, p.row);
  } else if (tool_ == Tool::EditorMode) {
    flushTypedText();
  }
}

void Editor::mouseLeftSurface() {
  erasePreview();
}

// ---------------------------------------------------------------------------------------------
// Keys

void Editor::keyPress(std::uint8_t ch, KeyFocus focus) {
  if (focus == KeyFocus::TextEdit) return;
  const bool editorMode = tool_ == Tool::EditorMode;
  // Upper-case R, S and M do nothing.
  if (ch == 'r' && !editorMode) rotateSymbol();
  if ((ch == 's' || ch == 'm') && !editorMode) mirrorSymbol();
  if (editorMode && ch != kReturnChar && ch != kBackspaceChar) typeCharacter(ch);
  // Shows a rotated or mirrored symbol at once.
  internalMove();
}

bool Editor::keyDown(Key key) {
  if (tool_ == Tool::EditorMode) {
    editorKey(key);
    return true;
  }
  // Not consumed, so a Delete typed into `textedit` still reaches the box.
  if (key == Key::Delete) {
    erasePreview();
    selectMoveDeleteTool();
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Menu commands

void Editor::showReplayMessages(const ReplayResult& result) {
  for (const std::string& message : result.messages) host_.showMessage(message);
}

void Editor::record(const std::vector<std::string>& lines) {
  const Step step = pickPending_ ? Step::JoinLast : Step::New;
  pickPending_ = false;
  showReplayMessages(appendCommands(document_, lines, step));
}

void Editor::rewrite(CommandList lines) {
  pickPending_ = false;
  showReplayMessages(replaceCommands(document_, std::move(lines)));
}

void Editor::undo() {
  // Typed text not yet recorded is an action of its own, taken back first.
  if (tool_ == Tool::EditorMode) flushTypedText();
  pickPending_ = false;
  if (tool_ == Tool::Selection) restartSelectionTool();
  showReplayMessages(ombrex::undo(document_));
}

void Editor::redo() {
  if (tool_ == Tool::EditorMode) flushTypedText();
  pickPending_ = false;
  if (tool_ == Tool::Selection) restartSelectionTool();
  showReplayMessages(ombrex::redo(document_));
}

void Editor::redraw() {
  showReplayMessages(replay(document_));
}

void Editor::clearDrawing() {
  if (host_.confirm(kClearQuestion, kClearCaption, MessageIcon::Stop) != Answer::Yes) return;
  // The replay of the empty list empties all 14000 cells.
  rewrite(CommandList());
}

void Editor::setActiveSize(SizeChoice size) {
  const ActiveSize s = sizeOf(size);
  document_.grid.setActiveSize(s.columns, s.rows);
  // The surface paints itself anew at its new size, from the grid.
  document_.screen.fullRepaint(document_.grid);
}

void Editor::openCircuit(std::optional<CommandList> commands) {
  if (commands) {
    pickPending_ = false;
    showReplayMessages(replaceCommands(document_, std::move(*commands), Step::Reset));
    markSaved();
  } else {
    showReplayMessages(replay(document_));
  }
  // Brings the status bar and the tool's preview up to date.
  move(10, 10, MoveSource::Internal);
}

void Editor::applyHandEdit(CommandList commands) {
  rewrite(std::move(commands));
}

void Editor::restoreDrawing(CommandList commands) {
  pickPending_ = false;
  showReplayMessages(replaceCommands(document_, std::move(commands), Step::Reset));
  unsaved_ = true;
}

void Editor::copyDrawingToClipboard() {
  pasteBuffer_ = clipboardLines(document_.grid);
  host_.setClipboardText(joinLinesCrLf(pasteBuffer_));
}

}  // namespace ombrex
