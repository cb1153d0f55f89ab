#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/cell.h"
#include "base/keys.h"
#include "base/messages.h"
#include "document/document.h"
#include "editor/host.h"
#include "editor/paste_preview.h"
#include "editor/tools/tool_state.h"
#include "symbols/current_symbol.h"

namespace ombrex {

// A character button of the tool bar: `CharButton` + number, captioned with its character.
struct CharacterButton {
  int number;
  std::uint8_t ch;
};
// The twelve character buttons from left to right. The space button writes an opaque space, a
// one-cell eraser.
inline constexpr std::array<CharacterButton, 12> kCharacterButtons{{{1, '+'},
                                                                    {2, 'o'},
                                                                    {3, '#'},
                                                                    {4, '/'},
                                                                    {5, '\\'},
                                                                    {6, '|'},
                                                                    {7, '-'},
                                                                    {8, '('},
                                                                    {9, ')'},
                                                                    {11, '\''},
                                                                    {12, '.'},
                                                                    {10, ' '}}};

// What `textedit` holds when the window opens.
inline constexpr std::string_view kTextEditStartText = "e.g. BC547";

enum class MouseButton : std::uint8_t { Left, Right, Middle };

// Whether the window's focused control is the text box `textedit`, which takes typed characters
// for itself.
enum class KeyFocus : std::uint8_t { Elsewhere, TextEdit };

// The four size entries of the edit menu, one per entry of `kActiveSizes`, in its order.
enum class SizeChoice : std::uint8_t { Size1, Size2, Size3, Size4 };

// The editor state and the dispatch of presses, moves and keys on the drawing. Every action
// writes the grid, draws the screen model and appends its command; previews draw only on the
// screen model and are taken away by repainting the cells they covered from the grid.
class Editor {
 public:
  Editor(Document& document, Host& host);

  // --- Tool selection. Each runs the tool reset first and then tells the host.
  // The tool with its current settings: the end mark, the character, the text, the current
  // symbol and the paste buffer as the last choice left them. The selection tool empties the
  // paste buffer, editor mode starts its blink timer, and the move/delete tool takes a symbol
  // preview away first; `None` only resets.
  void selectTool(Tool tool);
  // `ListBox1Click`: the symbol tool with symbol index + 1 in the current orientation,
  // unmirrored. An index without a symbol keeps the current symbol.
  void chooseSymbolFromList(int index);
  // `lb1Click` .. `lb4Click`: end mark 0, 'o', '+' or '\''.
  void selectStraightLineTool(std::uint8_t endMark);
  // `pasteclipBClick`: paste mode with the clipboard's text.
  // Returns the status note about what of the clipboard text became "?" (pasteNote), empty
  // when nothing did.
  std::string pasteFromClipboard();
  // `loadpasteBClick`, once the preview window was confirmed: paste mode with the loaded lines.
  void startPasteMode(PasteBuffer lines);
  // `ffnen1Click`, once the preview window was confirmed: the lines replace the drawing, dropped
  // at (0, 0), and the symbol tool follows.
  void openAscii(PasteBuffer lines);
  // `TempCharButtonClick`: the character tool with the first character of the button's caption.
  void selectCharacterTool(std::uint8_t ch);
  // `TextmodeBClick`: the text tool with a copy of what `textedit` holds now; later edits of the
  // box count only when the button is pressed again.
  void selectTextTool(std::string_view textEditText);
  // `e1Click` .. `e4Click`: the symbol tool with the library's eraser symbol in orientation 1 to
  // 4; the host moves the symbol list's selection to it. Without an eraser symbol in the library
  // nothing changes (neither tool nor symbol).
  void selectEraser(int orientation);

  // Shorthands for selectTool (the window calls selectTool): `SpeedButton7Click` (rectangle),
  // `SpeedButton8Click` (MagLine), `SpeedButton1Click` (direction line), `InsertRowBClick`,
  // `DeleteRowBClick`, `InsertColBClick`, `DeleteColBClick`, `editModeBClick` (editor mode:
  // blink timer started, typed text emptied, the text cursor keeping its place; the window
  // first moves the keyboard focus to the symbol list), `moveBClick` (the move/delete tool,
  // which the Delete key selects too, see keyDown), `selectBClick` (the selection tool waiting
  // for its first corner, the paste buffer emptied).
  void selectRectangleTool() { selectTool(Tool::Rectangle); }
  void selectMagLineTool() { selectTool(Tool::MagLine); }
  void selectDirectionLineTool() { selectTool(Tool::DirectionLine); }
  void selectInsertRowTool() { selectTool(Tool::InsertRow); }
  void selectDeleteRowTool() { selectTool(Tool::DeleteRow); }
  void selectInsertColumnTool() { selectTool(Tool::InsertColumn); }
  void selectDeleteColumnTool() { selectTool(Tool::DeleteColumn); }
  void selectEditorMode() { selectTool(Tool::EditorMode); }
  void selectMoveDeleteTool() { selectTool(Tool::MoveDelete); }
  void selectSelectionTool() { selectTool(Tool::Selection); }

  // `srClick` and `ssClick`: change the current symbol without selecting a tool or redrawing.
  void rotateSymbol();
  void mirrorSymbol();

  // --- Events of the drawing surface (pixels of `PaintBox1`) and the window.
  void mouseDown(MouseButton button, int pixelX, int pixelY);
  void mouseMove(int pixelX, int pixelY);
  // The button came up. After a left press that gave a line, rectangle or selection frame its
  // first point, a release on another cell is a drag: it acts as a second press there. A
  // release on the pressed cell leaves the first point waiting for the next press.
  void mouseUp(MouseButton button, int pixelX, int pixelY);
  // Escape: the current tool drops what it holds (a first point, a frame being dragged, a
  // floating selection, paste or moved block, which goes back where it was) as a right press
  // does where it has one; editor mode records its typed text and ends. Whether anything was
  // cancelled.
  bool cancel();
  // The editor's own move at the current cell: redraws the preview even when the cell is the
  // same.
  void internalMove();
  // `FormKeyPress`.
  void keyPress(std::uint8_t ch, KeyFocus focus);
  // `FormKeyDown`. Escape cancels (see cancel()). Delete outside editor mode takes the preview away
  // and selects the move/delete tool (not consumed, so a Delete typed into `textedit` still reaches
  // the box); in editor mode the cursor keys, Backspace and Return act on the text cursor and every
  // key is consumed. Returns whether the key is consumed (no control may react to it).
  bool keyDown(Key key);
  // The mouse left the scroll box around the surface: the preview is taken away, and typed text
  // of editor mode is recorded.
  void mouseLeftSurface();
  // `BlinkTimer`: one tick of the `Blink` timer. In editor mode it shows the text cursor box and
  // the cell's character by turns; otherwise it does nothing.
  void blinkTick();

  // --- Menu commands.
  void undo();    // `UnDo1Click`, Ctrl+Z: takes the last whole action back
  void redo();    // Ctrl+Y, Ctrl+Shift+Z: does it again
  void redraw();  // `neuzeichnen1Click`, F5; also when the command window closes
  // `Neu1Click`: asks (unless told not to), then empties the grid and the command list, which
  // then has nothing unsaved. Whether it was emptied.
  enum class Ask : std::uint8_t { First, No };
  bool clearDrawing(Ask ask = Ask::First);
  void setActiveSize(SizeChoice size);
  // `Circuitffnen1Click`: the file's lines replace the command list and the unsaved-changes flag
  // is cleared; without lines (dialog cancelled, file unreadable) the list stays. Either way the
  // list is replayed and the status bar and preview are brought up to date.
  void openCircuit(std::optional<CommandList> commands);
  // The command window's edited text replaces the list, as one action.
  void applyHandEdit(CommandList commands);
  // A drawing recovered after a crash replaces the list; it is unsaved until saved, whatever
  // it holds.
  void restoreDrawing(CommandList commands);
  // A file loaded into the preview window replaces the paste buffer, confirmed or not.
  void setPasteBuffer(PasteBuffer lines) { pasteBuffer_ = std::move(lines); }
  // `CopytoClipClick`: the drawing's text to the clipboard (and into the paste buffer).
  void copyDrawingToClipboard();
  // A circuit was saved or the drawing exported as ASCII text: the list as it stands is the
  // saved one, so an undo or redo back to it leaves nothing unsaved.
  void markSaved();
  // The drawing came from no circuit file (an import): everything in it is unsaved.
  void markFromNoFile();
  // Editor mode's typed text becomes its command now, so a save holds it.
  void commitTyping() { flushTypedText(); }

  // --- What the window shows.
  Tool tool() const;
  // What the current tool expects next, as the hint panel shows it: the tool, what it holds and,
  // for a text, whether it fits where it would go.
  Bilingual hint() const;
  // The command list differs from the one last saved or opened (a restored drawing differs
  // until saved). A press that draws nothing leaves nothing to lose.
  bool hasUnsavedChanges() const;
  const StatusPanels& status() const { return document_.status; }
  const CurrentSymbol& currentSymbol() const { return symbol_; }
  // The symbol list's entry for the current symbol (symbol number - 1).
  int symbolListIndex() const { return symbol_.number - 1; }
  std::uint8_t endMark() const { return endMark_; }
  const PasteBuffer& pasteBuffer() const { return pasteBuffer_; }
  Cell previewCell() const { return preview_; }
  const std::string& toolText() const { return toolText_; }
  // Where the next typed character goes in editor mode.
  Cell textCursor() const { return textCursor_; }
  // The characters typed since the last flush (at most 255).
  const std::string& typedText() const;
  bool blinkTimerRunning() const { return blinkRunning_; }
  // The surface is two pixels wider and higher than the active area.
  int surfaceWidth() const;
  int surfaceHeight() const;

  Document& document() { return document_; }
  const Document& document() const { return document_; }

 private:
  // A tool handles its events through the context, which reaches the parts below.
  friend class ToolContext;

  enum class MoveSource : std::uint8_t { Surface, Internal };

  // Resets the current tool and makes `state` current, then tells the host.
  void enterTool(ToolState state);
  void resetTool();
  // Writes hint() into the hint panel; every event that may change the tool's state ends here.
  void showHint();
  void erasePreview();
  void move(int pixelX, int pixelY, MoveSource source);
  void showPreview(Cell cell);
  void leftPress();
  void rightPress();
  bool holdsFirstPoint() const;
  void pressShiftTool(CommandKind kind);
  void pressRectangleTool(RectangleTool& tool);
  void pressLineTool(CommandKind kind, std::uint8_t mark, std::optional<Cell>& firstPoint);
  void stampSymbol();
  void showReplayMessages(const ReplayResult& result);
  // The editor's changes of the command list, each one user action.
  void record(const std::vector<std::string>& lines);
  void rewrite(CommandList lines);
  EditorModeTool* editorMode() { return std::get_if<EditorModeTool>(&state_); }

  // Text mode (text_mode.cpp)
  void startEditorMode();
  void moveTextCursor();
  void typeCharacter(EditorModeTool& mode, std::uint8_t ch);
  void editorKey(EditorModeTool& mode, Key key);
  void flushTypedText();
  void drawTextCursor();
  void setBlinkTimer(TimerState state);
  void keepTextCursorInActiveArea();

  // Picking (picking.cpp)
  void startMoveDeleteTool();
  void pickItem();

  // Rectangular selection (selection.cpp)
  void selectionPress();
  void applySelection(SelectionTool::Fixed fixed, Cell target);
  void restartSelectionTool();

  Document& document_;
  Host& host_;

  ToolState state_;
  CurrentSymbol symbol_;
  std::uint8_t endMark_ = 0;
  Cell current_;
  Cell preview_;
  PasteBuffer pasteBuffer_;
  // The list last saved or opened; none after a restore. Compared once per revision.
  std::optional<CommandList> savedCommands_;
  mutable std::optional<std::uint64_t> comparedRevision_;
  mutable bool unsavedAtRevision_ = false;
  // The list's revision right after an item was picked. Placing the item joins the pick's step,
  // so one undo brings it back, but only while the list is as the pick left it: a change in
  // between (an import, a hand edit, undo) makes the placement a step of its own.
  std::optional<std::uint64_t> pickRevision_;
  // The cell of the left press that gave the current tool its first point, until the release.
  std::optional<Cell> dragFrom_;

  std::uint8_t toolCharacter_ = 0;
  std::string toolText_;

  // Editor mode's text cursor and the column Return goes back to; both outlive the mode.
  Cell textCursor_;
  int typedStartColumn_ = 0;
  bool blinkPhase_ = false;
  bool blinkRunning_ = false;
};

}  // namespace ombrex
