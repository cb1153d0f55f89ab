#include "editor/editor.h"

#include <algorithm>
#include <utility>

#include "base/file_io.h"
#include "base/messages.h"
#include "document/command.h"
#include "editor/paste_preview.h"
#include "editor/tools/tool_context.h"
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

}  // namespace

Editor::Editor(Document& document, Host& host)
    : document_(document), host_(host), savedCommands_(document.commands()) {}

int Editor::surfaceWidth() const {
  return document_.grid().columns() * document_.metrics.width + 2;
}

int Editor::surfaceHeight() const {
  return document_.grid().rows() * document_.metrics.height + 2;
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
  if (floatingMove) showReplayMessages(document_.replay());
}

void Editor::enterTool(ToolState state) {
  resetTool();
  state_ = std::move(state);
  host_.toolChanged();
  showHint();
}

void Editor::selectTool(Tool tool) {
  switch (tool) {
    case Tool::EditorMode:
      return startEditorMode();
    case Tool::MoveDelete:
      return startMoveDeleteTool();
    case Tool::Selection:
      pasteBuffer_.clear();
      return enterTool(SelectionTool{});
    default:
      return enterTool(toolOfKind(tool));
  }
}

void Editor::chooseSymbolFromList(int index) {
  resetTool();
  state_ = SymbolTool{};
  chooseSymbol(symbol_, document_.symbols(), index + 1, document_.status);
  host_.toolChanged();
  showHint();
}

void Editor::selectStraightLineTool(std::uint8_t endMark) {
  endMark_ = endMark;
  selectTool(Tool::StraightLine);
}

std::string Editor::pasteFromClipboard() {
  PasteText text = pasteBufferFromClipboard(host_.clipboardText());
  std::string note = pasteNote(text);
  pasteBuffer_ = std::move(text.lines);
  selectTool(Tool::Paste);
  return note;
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
  // A text file is no circuit file: everything dropped is unsaved.
  savedCommands_ = CommandList();
  comparedRevision_.reset();
  CommandList dropped;
  for (const std::string& line : pasteCommands(pasteBuffer_, 0, 0)) dropped.push_back(line);
  rewrite(std::move(dropped));
  chooseSymbolFromList(symbolListIndex());
}

void Editor::rotateSymbol() {
  ombrex::rotateSymbol(symbol_, document_.symbols(), document_.languageNumber, document_.status);
}

void Editor::mirrorSymbol() {
  ombrex::mirrorSymbol(symbol_, document_.languageNumber, document_.status);
}

// ---------------------------------------------------------------------------------------------
// Mouse presses

void Editor::mouseDown(MouseButton button, int pixelX, int pixelY) {
  if (pixelX < 0 || pixelY < 0 || pixelX >= surfaceWidth() || pixelY >= surfaceHeight()) return;
  // The surface is two pixels larger than the active area, so a press in that margin gives the
  // column or row just past the last active one, and no further.
  const Grid& grid = document_.grid();
  const Cell at = document_.metrics.cellAt(pixelX, pixelY);
  current_ = {std::min(at.column, grid.columns()), std::min(at.row, grid.rows())};
  if (editorMode()) moveTextCursor();
  dragFrom_.reset();
  if (button == MouseButton::Right) rightPress();
  if (button == MouseButton::Left) {
    const bool held = holdsFirstPoint();
    leftPress();
    if (!held && holdsFirstPoint()) dragFrom_ = current_;
  }
  showHint();
}

void Editor::mouseUp(MouseButton button, int pixelX, int pixelY) {
  const std::optional<Cell> from = std::exchange(dragFrom_, std::nullopt);
  if (button != MouseButton::Left || !from || !holdsFirstPoint()) return;
  if (pixelX < 0 || pixelY < 0 || document_.metrics.cellAt(pixelX, pixelY) == *from) return;
  mouseDown(MouseButton::Left, pixelX, pixelY);
}

bool Editor::cancel() {
  dragFrom_.reset();
  ToolContext context(*this);
  const bool cancelled = std::visit([&](auto& tool) { return tool.cancel(context); }, state_);
  showHint();
  return cancelled;
}

bool Editor::holdsFirstPoint() const {
  return std::visit([](const auto& tool) { return tool.holdsFirstPoint(); }, state_);
}

void Editor::rightPress() {
  // A tool's right press does not look at what it waits for: before any first point it acts
  // the same.
  ToolContext context(*this);
  std::visit([&](auto& tool) { tool.rightPress(context); }, state_);
}

void Editor::leftPress() {
  ToolContext context(*this);
  std::visit([&](auto& tool) { tool.press(context); }, state_);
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
  if (!document_.grid().inActiveArea(cell.column, cell.row)) return;
  current_ = cell;
  document_.status.setPanelText(StatusPanel::Column, "x:" + std::to_string(cell.column));
  document_.status.setPanelText(StatusPanel::Row, "y:" + std::to_string(cell.row));
  if (cell != preview_ || source == MoveSource::Internal) showPreview(cell);
  preview_ = cell;
  showHint();
}

void Editor::showPreview(Cell c) {
  // What follows the mouse is drawn in its own ink, so it stands apart from the drawing.
  document_.screen.setInk(Ink::Preview);
  ToolContext context(*this);
  std::visit([&](auto& tool) { tool.preview(context, c); }, state_);
  document_.screen.setInk(Ink::Normal);
}

void Editor::erasePreview() {
  ToolContext context(*this);
  std::visit([&](auto& tool) { tool.erase(context); }, state_);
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
  if (key == Key::Escape) return cancel();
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
  const Step step = pickRevision_ == document_.revision() ? Step::JoinLast : Step::New;
  pickRevision_.reset();
  showReplayMessages(document_.append(lines, step));
}

void Editor::rewrite(CommandList lines) {
  showReplayMessages(document_.replace(std::move(lines)));
}

void Editor::undo() {
  // Typed text not yet recorded is an action of its own, taken back first.
  if (editorMode()) flushTypedText();
  if (tool() == Tool::Selection) restartSelectionTool();
  showReplayMessages(document_.undo());
  showHint();
}

void Editor::redo() {
  if (editorMode()) flushTypedText();
  if (tool() == Tool::Selection) restartSelectionTool();
  showReplayMessages(document_.redo());
  showHint();
}

void Editor::redraw() {
  showReplayMessages(document_.replay());
}

bool Editor::clearDrawing(Ask ask) {
  if (ask == Ask::First && host_.confirm(bilingual(messages::kClearQuestion), kClearCaption,
                                         MessageIcon::Stop) != Answer::Yes)
    return false;
  // The replay of the empty list empties all 14000 cells.
  rewrite(CommandList());
  // An empty drawing has nothing to lose; an undo brings the old one back as unsaved.
  savedCommands_ = CommandList();
  comparedRevision_.reset();
  return true;
}

void Editor::setActiveSize(SizeChoice size) {
  const ActiveSize s = kActiveSizes[static_cast<std::size_t>(size)];
  document_.setActiveSize(s.columns, s.rows);
  // The surface paints itself anew at its new size, from the grid.
  document_.screen.fullRepaint(document_.grid());
}

void Editor::openCircuit(std::optional<CommandList> commands) {
  if (commands) {
    showReplayMessages(document_.replace(std::move(*commands), Step::Reset));
    markSaved();
  } else {
    showReplayMessages(document_.replay());
  }
  // Brings the status bar and the tool's preview up to date.
  move(10, 10, MoveSource::Internal);
  showHint();
}

void Editor::applyHandEdit(CommandList commands) {
  rewrite(std::move(commands));
  showHint();
}

void Editor::restoreDrawing(CommandList commands) {
  showReplayMessages(document_.replace(std::move(commands), Step::Reset));
  savedCommands_.reset();
  comparedRevision_.reset();
  showHint();
}

void Editor::markSaved() {
  savedCommands_ = document_.commands();
  comparedRevision_ = document_.revision();
  unsavedAtRevision_ = false;
}

void Editor::markFromNoFile() {
  savedCommands_ = CommandList();
  comparedRevision_.reset();
}

bool Editor::hasUnsavedChanges() const {
  // Asked on every change (the title's mark, the recovery file): a long list is compared only
  // when it changed since the last answer.
  if (comparedRevision_ != document_.revision()) {
    unsavedAtRevision_ = !savedCommands_ || !(*savedCommands_ == document_.commands());
    comparedRevision_ = document_.revision();
  }
  return unsavedAtRevision_;
}

void Editor::copyDrawingToClipboard() {
  pasteBuffer_ = clipboardLines(document_.grid());
  host_.setClipboardText(joinLinesCrLf(pasteBuffer_));
}

}  // namespace ombrex
