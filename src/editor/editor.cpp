#include "editor/editor.h"

#include <algorithm>
#include <utility>

#include "base/file_io.h"
#include "base/messages.h"
#include "document/command.h"
#include "editor/paste_preview.h"
#include "lines/magline.h"
#include "lines/straight_lines.h"
#include "textio/ascii_text.h"
#include "textio/paste_buffer.h"

namespace ombrex {
namespace {

constexpr std::string_view kClearCaption = "Vorsicht!";

// Characters that reach the key-press handler but are editor keys, not typed text.
constexpr std::uint8_t kBackspaceChar = 8;
constexpr std::uint8_t kReturnChar = 13;

// The status bar panels that follow the mouse.
constexpr int kColumnPanel = 0;
constexpr int kRowPanel = 1;

// One visitor made of several lambdas, so a visit names each tool it handles.
template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

Editor::Editor(Document& document, Host& host) : document_(document), host_(host) {}

int Editor::surfaceWidth() const {
  return document_.grid.columns() * document_.metrics.width + 2;
}

int Editor::surfaceHeight() const {
  return document_.grid.rows() * document_.metrics.height + 2;
}

Tool Editor::tool() const {
  return std::visit([](const auto& state) { return std::decay_t<decltype(state)>::kind; }, state_);
}

const std::string& Editor::typedText() const {
  static const std::string kNothingTyped;
  const auto* mode = std::get_if<EditorModeTool>(&state_);
  return mode ? mode->typed : kNothingTyped;
}

// ---------------------------------------------------------------------------------------------
// Tool selection

void Editor::resetTool() {
  // Leaves the preview cell, the text cursor and the paste buffer as they are, and repaints
  // nothing: a preview or cursor box on the screen stays until its cells are repainted.
  if (editorMode()) flushTypedText();
  // A move waiting for its target has blanked its area in the grid; leaving it undone shows
  // the drawing of the list again.
  const auto* selection = std::get_if<SelectionTool>(&state_);
  const auto* fixed = selection ? std::get_if<SelectionTool::Fixed>(&selection->phase) : nullptr;
  const bool floatingMove = fixed && fixed->action == SelectionAction::Move;
  pickRevision_.reset();
  state_ = NoTool{};
  if (blinkRunning_) setBlinkTimer(TimerState::Stopped);
  if (floatingMove) showReplayMessages(replay(document_));
}

void Editor::enterTool(ToolState state) {
  resetTool();
  state_ = std::move(state);
  host_.toolChanged();
}

void Editor::selectTool(Tool tool) {
  switch (tool) {
    case Tool::None:
      return enterTool(NoTool{});
    case Tool::Symbol:
      return enterTool(SymbolTool{});
    case Tool::Rectangle:
      return enterTool(RectangleTool{});
    case Tool::StraightLine:
      return enterTool(StraightLineTool{});
    case Tool::MagLine:
      return enterTool(MagLineTool{});
    case Tool::DirectionLine:
      return enterTool(DirectionLineTool{});
    case Tool::InsertRow:
      return enterTool(InsertRowTool{});
    case Tool::DeleteRow:
      return enterTool(DeleteRowTool{});
    case Tool::InsertColumn:
      return enterTool(InsertColumnTool{});
    case Tool::DeleteColumn:
      return enterTool(DeleteColumnTool{});
    case Tool::Paste:
      return enterTool(PasteTool{});
    case Tool::Character:
      return enterTool(CharacterTool{});
    case Tool::Text:
      return enterTool(TextTool{});
    case Tool::EditorMode:
      return startEditorMode();
    case Tool::MoveDelete:
      return startMoveDeleteTool();
    case Tool::Selection:
      pasteBuffer_.clear();
      return enterTool(SelectionTool{});
  }
}

void Editor::chooseSymbolFromList(int index) {
  resetTool();
  state_ = SymbolTool{};
  chooseSymbol(symbol_, document_.symbols, index + 1, document_.status);
  host_.toolChanged();
}

void Editor::selectStraightLineTool(std::uint8_t endMark) {
  endMark_ = endMark;
  selectTool(Tool::StraightLine);
}

std::size_t Editor::pasteFromClipboard() {
  PasteText text = pasteBufferFromClipboard(host_.clipboardText());
  pasteBuffer_ = std::move(text.lines);
  selectTool(Tool::Paste);
  return text.replacedControlBytes;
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
  const Cell at = document_.metrics.cellAt(pixelX, pixelY);
  current_ = {std::min(at.column, grid.columns()), std::min(at.row, grid.rows())};
  if (editorMode()) moveTextCursor();
  if (button == MouseButton::Right) rightPress();
  if (button == MouseButton::Left) leftPress();
}

void Editor::rightPress() {
  // None of these look at the waiting state: a right press before any first point acts the same.
  const auto restartLine = [this](auto& line) {
    erasePreview();
    line.firstPoint.reset();
  };
  std::visit(Overloaded{[this](RectangleTool& rectangle) {
                          showReplayMessages(replay(document_));
                          // The replay runs no editor code, so the state is still this one.
                          rectangle.firstCorner.reset();
                        },
                        [&](StraightLineTool& line) { restartLine(line); },
                        [&](MagLineTool& line) { restartLine(line); },
                        [&](DirectionLineTool& line) { restartLine(line); },
                        [this](SymbolTool&) {
                          rotateSymbol();
                          internalMove();
                        },
                        [](auto&) {}},
             state_);
}

void Editor::leftPress() {
  // Named copies, not a structured binding: the lambdas below capture them, which older clang
  // versions refuse for bindings.
  const int column = current_.column;
  const int row = current_.row;
  std::visit(
      Overloaded{
          [&](SymbolTool&) {
            if (document_.grid.inActiveArea(column, row)) stampSymbol();
          },
          [this](CharacterTool&) { pressCharacterTool(); },
          [this](TextTool&) { pressTextTool(); },
          [this](InsertRowTool&) { pressShiftTool(CommandKind::InsertRow); },
          [this](DeleteRowTool&) { pressShiftTool(CommandKind::DeleteRow); },
          [this](InsertColumnTool&) { pressShiftTool(CommandKind::InsertColumn); },
          [this](DeleteColumnTool&) { pressShiftTool(CommandKind::DeleteColumn); },
          [this](MoveDeleteTool&) {
            // Picking a line selects the straight-line tool, which takes this same press as
            // its first point; a picked symbol or text waits for the next press.
            pickItem();
            if (auto* line = std::get_if<StraightLineTool>(&state_)) {
              pressLineTool(CommandKind::Line, endMark_, line->firstPoint);
            }
          },
          [this](RectangleTool& rectangle) { pressRectangleTool(rectangle); },
          [this](SelectionTool&) { selectionPress(); },
          [this](StraightLineTool& line) {
            pressLineTool(CommandKind::Line, endMark_, line.firstPoint);
          },
          [this](MagLineTool& line) { pressLineTool(CommandKind::MagLine, 1, line.firstPoint); },
          [this](DirectionLineTool& line) {
            pressLineTool(CommandKind::DirLine, 0, line.firstPoint);
          },
          [&](PasteTool&) { record(pasteCommands(pasteBuffer_, column, row)); },
          [](NoTool&) {},
          [](EditorModeTool&) {},
      },
      state_);
}

void Editor::stampSymbol() {
  const auto [x, y] = current_;
  record({formatComp(symbol_.number, symbol_.orientation, x, y, symbol_.isMirrored,
                     document_.symbols.name(symbol_.number))});
}

void Editor::pressShiftTool(CommandKind kind) {
  const Grid& grid = document_.grid;
  const auto [column, row] = current_;
  const bool rows = kind == CommandKind::InsertRow || kind == CommandKind::DeleteRow;
  // A press in the margin below or beside the drawing names a row or column outside the active
  // area. Shifting there would empty cells the drawing keeps hidden, and the replay could not
  // repeat it at the largest size, so the press shifts nothing and records nothing.
  if (rows ? row < grid.rows() : column < grid.columns()) {
    record({formatShift(kind, rows ? row : column)});
  }
  internalMove();
}

void Editor::pressRectangleTool(RectangleTool& rectangle) {
  if (!rectangle.firstCorner) {
    rectangle.firstCorner = current_;
    return;
  }
  const Cell a = *rectangle.firstCorner;
  const Cell b = current_;
  rectangle.firstCorner.reset();
  record({formatTwoPoint(CommandKind::Rect, 0, a.column, a.row, b.column, b.row)});
}

void Editor::pressLineTool(CommandKind kind, std::uint8_t mark, std::optional<Cell>& firstPoint) {
  if (!firstPoint) {
    firstPoint = current_;
    return;
  }
  const Cell a = *firstPoint;
  const Cell b = current_;
  firstPoint.reset();
  record({formatTwoPoint(kind, mark, a.column, a.row, b.column, b.row)});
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
  const Cell cell = document_.metrics.cellAt(pixelX, pixelY);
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

  const auto guides = [&](GuideLines::Axis axis, Ink ink) {
    screen.setGuides(GuideLines{axis, axis == GuideLines::Axis::Row ? c.row : c.column, ink});
  };
  // The row and column bands through both ends of the old line hold every cell it drew.
  const auto repaintLineBands = [&](Cell a) {
    screen.repaintRange(grid, 0, p.row, columns, p.row);
    screen.repaintRange(grid, p.column, 0, p.column, rows);
    screen.repaintRange(grid, 0, a.row, columns, a.row);
    screen.repaintRange(grid, a.column, 0, a.column, rows);
  };
  std::visit(
      Overloaded{
          [&](const SymbolTool&) {
            screen.repaintRange(grid, p.column, p.row, p.column + kBlockColumns - 1,
                                p.row + kBlockRows - 1);
            stampCurrentSymbol(canvas, symbol_, c.column, c.row, Write::No);
            screen.touchRange(std::min(c.column, p.column), std::min(c.row, p.row),
                              std::max(c.column, p.column) + kBlockColumns,
                              std::max(c.row, p.row) + kBlockRows);
          },
          [&](const CharacterTool&) {
            screen.repaintRange(grid, p.column, p.row, p.column + 1, p.row + 1);
            screen.draw(c.column, c.row, toolCharacter_);
          },
          [&](const TextTool&) {
            screen.repaintRange(grid, p.column, p.row,
                                p.column + static_cast<int>(toolText_.size()), p.row);
            stampScreenText(screen, grid, toolText_, c.column, c.row);
          },
          [&](const InsertRowTool&) { guides(GuideLines::Axis::Row, Ink::Green); },
          [&](const DeleteRowTool&) { guides(GuideLines::Axis::Row, Ink::Red); },
          [&](const InsertColumnTool&) { guides(GuideLines::Axis::Column, Ink::Green); },
          [&](const DeleteColumnTool&) { guides(GuideLines::Axis::Column, Ink::Red); },
          [&](const RectangleTool& rectangle) {
            if (!rectangle.firstCorner) return;
            const Cell a = *rectangle.firstCorner;
            screen.repaintOutline(grid, a.column, a.row, p.column, p.row);
            DrawRectangle(canvas, a.column, a.row, c.column, c.row, Write::No);
          },
          [&](const SelectionTool& selection) {
            if (const auto* dragging = std::get_if<SelectionTool::Dragging>(&selection.phase)) {
              const Cell a = dragging->firstCorner;
              screen.repaintOutline(grid, a.column, a.row, p.column, p.row);
              screen.setInk(Ink::Green);
              DrawRectangle(canvas, a.column, a.row, c.column, c.row, Write::No);
            } else if (const auto* fixed = std::get_if<SelectionTool::Fixed>(&selection.phase)) {
              // The floating block of a move or copy waiting for its target.
              const CellRect& r = fixed->rect;
              screen.repaintRange(grid, p.column, p.row, p.column + r.right - r.left,
                                  p.row + r.bottom - r.top);
              drawPasteBufferPreview(screen, grid, pasteBuffer_, c.column, c.row);
            }
          },
          [&](const StraightLineTool& line) {
            if (!line.firstPoint) return;
            const Cell a = *line.firstPoint;
            repaintLineBands(a);
            DrawStraightLine(canvas, a.column, a.row, c.column, c.row, endMark_, Write::No);
          },
          [&](const MagLineTool& line) {
            if (!line.firstPoint) return;
            const Cell a = *line.firstPoint;
            repaintLineBands(a);
            showMagLineReport(document_.status, DrawMagLine(canvas, document_.magLines, a.column,
                                                            a.row, c.column, c.row, Write::No));
          },
          [&](const DirectionLineTool& line) {
            if (!line.firstPoint) return;
            const Cell a = *line.firstPoint;
            screen.repaintRange(grid, a.column, a.row, p.column, p.row);
            DrawDirectionLine(canvas, a.column, a.row, c.column, c.row, Write::No);
          },
          [&](const PasteTool&) {
            // The floating block can cover any area.
            screen.fullRepaint(grid);
            drawPasteBufferPreview(screen, grid, pasteBuffer_, c.column, c.row);
          },
          [](const NoTool&) {},
          [](const EditorModeTool&) {},
          [](const MoveDeleteTool&) {},
      },
      state_);
  screen.setInk(Ink::Normal);
}

void Editor::erasePreview() {
  Grid& grid = document_.grid;
  Screen& screen = document_.screen;
  const Cell p = preview_;
  const auto eraseLine = [&](const std::optional<Cell>& firstPoint) {
    if (firstPoint) screen.repaintRange(grid, firstPoint->column, firstPoint->row, p.column, p.row);
  };
  const auto eraseRow = [&](const auto&) {
    screen.repaintRange(grid, 0, p.row, grid.columns(), p.row + 1);
  };
  const auto eraseColumn = [&](const auto&) {
    screen.repaintRange(grid, p.column, 0, p.column + 1, grid.rows());
  };
  std::visit(
      Overloaded{
          [&](const SymbolTool&) {
            screen.repaintRange(grid, p.column, p.row, p.column + kBlockColumns,
                                p.row + kBlockRows);
          },
          [&](const StraightLineTool& line) { eraseLine(line.firstPoint); },
          [&](const MagLineTool& line) { eraseLine(line.firstPoint); },
          [&](const DirectionLineTool& line) { eraseLine(line.firstPoint); },
          [&](const RectangleTool& rectangle) {
            if (!rectangle.firstCorner) return;
            const Cell a = *rectangle.firstCorner;
            screen.repaintOutline(grid, a.column, a.row, p.column, p.row);
          },
          [&](const SelectionTool& selection) {
            if (const auto* dragging = std::get_if<SelectionTool::Dragging>(&selection.phase)) {
              const Cell a = dragging->firstCorner;
              screen.repaintOutline(grid, a.column, a.row, p.column, p.row);
            } else if (const auto* fixed = std::get_if<SelectionTool::Fixed>(&selection.phase)) {
              const CellRect& r = fixed->rect;
              screen.repaintRange(grid, p.column, p.row, p.column + r.right - r.left,
                                  p.row + r.bottom - r.top);
            }
          },
          [&](const InsertRowTool& tool) { eraseRow(tool); },
          [&](const DeleteRowTool& tool) { eraseRow(tool); },
          [&](const InsertColumnTool& tool) { eraseColumn(tool); },
          [&](const DeleteColumnTool& tool) { eraseColumn(tool); },
          [&](const TextTool&) {
            screen.repaintRange(grid, p.column, p.row,
                                p.column + static_cast<int>(toolText_.size()), p.row);
          },
          [&](const CharacterTool&) {
            screen.repaintRange(grid, p.column, p.row, p.column, p.row);
          },
          [this](const EditorModeTool&) { flushTypedText(); },
          [](const NoTool&) {},
          [](const PasteTool&) {},
          [](const MoveDeleteTool&) {},
      },
      state_);
}

void Editor::mouseLeftSurface() {
  erasePreview();
}

// ---------------------------------------------------------------------------------------------
// Keys

void Editor::keyPress(std::uint8_t ch, KeyFocus focus) {
  if (focus == KeyFocus::TextEdit) return;
  EditorModeTool* mode = editorMode();
  // Upper-case R, S and M do nothing.
  if (ch == 'r' && !mode) rotateSymbol();
  if ((ch == 's' || ch == 'm') && !mode) mirrorSymbol();
  if (mode && ch != kReturnChar && ch != kBackspaceChar) typeCharacter(*mode, ch);
  // Shows a rotated or mirrored symbol at once.
  internalMove();
}

bool Editor::keyDown(Key key) {
  if (EditorModeTool* mode = editorMode()) {
    editorKey(*mode, key);
    return true;
  }
  // Not consumed, so a Delete typed into `textedit` still reaches the box.
  if (key == Key::Delete) {
    erasePreview();
    selectTool(Tool::MoveDelete);
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Menu commands

void Editor::showReplayMessages(const ReplayResult& result) {
  for (const std::string& message : result.messages) host_.showMessage(message);
}

void Editor::record(const std::vector<std::string>& lines) {
  const Step step = pickRevision_ == document_.revision ? Step::JoinLast : Step::New;
  pickRevision_.reset();
  showReplayMessages(appendCommands(document_, lines, step));
}

void Editor::rewrite(CommandList lines) {
  showReplayMessages(replaceCommands(document_, std::move(lines)));
}

void Editor::undo() {
  // Typed text not yet recorded is an action of its own, taken back first.
  if (editorMode()) flushTypedText();
  if (tool() == Tool::Selection) restartSelectionTool();
  showReplayMessages(ombrex::undo(document_));
}

void Editor::redo() {
  if (editorMode()) flushTypedText();
  if (tool() == Tool::Selection) restartSelectionTool();
  showReplayMessages(ombrex::redo(document_));
}

void Editor::redraw() {
  showReplayMessages(replay(document_));
}

void Editor::clearDrawing() {
  if (host_.confirm(bilingual(messages::kClearQuestion), kClearCaption, MessageIcon::Stop) !=
      Answer::Yes)
    return;
  // The replay of the empty list empties all 14000 cells.
  rewrite(CommandList());
}

void Editor::setActiveSize(SizeChoice size) {
  const ActiveSize s = kActiveSizes[static_cast<std::size_t>(size)];
  document_.grid.setActiveSize(s.columns, s.rows);
  // The surface paints itself anew at its new size, from the grid.
  document_.screen.fullRepaint(document_.grid);
}

void Editor::openCircuit(std::optional<CommandList> commands) {
  if (commands) {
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
  showReplayMessages(replaceCommands(document_, std::move(commands), Step::Reset));
  unsaved_ = true;
}

void Editor::copyDrawingToClipboard() {
  pasteBuffer_ = clipboardLines(document_.grid);
  host_.setClipboardText(joinLinesCrLf(pasteBuffer_));
}

}  // namespace ombrex
