#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "editor/host.h"
#include "editor/paste_preview.h"
#include "symbols/current_symbol.h"

namespace ombrex {

// The tool that decides what a press on the drawing means. Exactly one is current once the
// window has been shown.
enum class Tool : std::uint8_t {
  None,  // before the window first selects a symbol
  Symbol,
  Rectangle,
  StraightLine,
  MagLine,
  DirectionLine,
  InsertRow,
  DeleteRow,
  InsertColumn,
  DeleteColumn,
  Paste,
  Character,
  Text,
  EditorMode,
  MoveDelete,
  Selection,
};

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

// The keys whose key-down the editor looks at; everything else is Other.
enum class Key : std::uint8_t { Delete, Up, Down, Left, Right, Backspace, Return, Other };

// Whether the window's focused control is the text box `textedit`, which takes typed characters
// for itself.
enum class KeyFocus : std::uint8_t { Elsewhere, TextEdit };

// The four size entries of the edit menu: 72 x 36, 72 x 49, 100 x 49, 200 x 70.
enum class SizeChoice : std::uint8_t { Size1, Size2, Size3, Size4 };

// A cell of the grid as the editor keeps it: column and row.
struct Cell {
  int column = 0;
  int row = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The editor state and the dispatch of presses, moves and keys on the drawing. Every action
// writes the grid, draws the screen model and appends its command; previews draw only on the
// screen model and are taken away by repainting the cells they covered from the grid.
class Editor {
 public:
  Editor(Document& document, Host& host);

  // --- Tool selection. Each runs the tool reset first and then tells the host.
  // `ListBox1Click`: the symbol tool with symbol index + 1 in the current orientation,
  // unmirrored. An index without a symbol keeps the current symbol.
  void chooseSymbolFromList(int index);
  // `lb1Click` .. `lb4Click`: end mark 0, 'o', '+' or '\''.
  void selectStraightLineTool(std::uint8_t endMark);
  void selectRectangleTool();      // `SpeedButton7Click`
  void selectMagLineTool();        // `SpeedButton8Click`
  void selectDirectionLineTool();  // `SpeedButton1Click`
  void selectInsertRowTool();      // `InsertRowBClick`
  void selectDeleteRowTool();      // `DeleteRowBClick`
  void selectInsertColumnTool();   // `InsertColBClick`
  void selectDeleteColumnTool();   // `DeleteColBClick`
  // `pasteclipBClick`: paste mode with the clipboard's text.
  void pasteFromClipboard();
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
  // `editModeBClick`, after the window has moved the keyboard focus to the symbol list: editor
  // mode, blink timer started, typed text emptied. The text cursor keeps its place.
  void selectEditorMode();
  // `e1Click` .. `e4Click`: the symbol tool with the library's eraser symbol in orientation 1 to
  // 4; the host moves the symbol list's selection to it. Without an eraser symbol in the library
  // nothing changes (neither tool nor symbol).
  void selectEraser(int orientation);
  // `moveBClick`: the move/delete tool. The Delete key selects it too (see keyDown).
  void selectMoveDeleteTool();
  // `selectBClick`: the selection tool, waiting for its first corner; the paste buffer emptied.
  void selectSelectionTool();

  // `srClick` and `ssClick`: change the current symbol without selecting a tool or redrawing.
  void rotateSymbol();
  void mirrorSymbol();

  // --- Events of the drawing surface (pixels of `PaintBox1`) and the window.
  void mouseDown(MouseButton button, int pixelX, int pixelY);
  void mouseMove(int pixelX, int pixelY);
  // The editor's own move at the current cell: redraws the preview even when the cell is the
  // same.
  void internalMove();
  // `FormKeyPress`.
  void keyPress(std::uint8_t ch, KeyFocus focus);
  // `FormKeyDown`. Delete outside editor mode takes the preview away and selects the
  // move/delete tool (not consumed, so a Delete typed into `textedit` still reaches the box); in
  // editor mode the cursor keys, Backspace and Return act on the text cursor and every key is
  // consumed. Returns whether the key is consumed (no control may react to it).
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
  // `Neu1Click`: asks, then empties the grid and the command list.
  void clearDrawing();
  void setActiveSize(SizeChoice size);
  // `Circuitffnen1Click`: the file's lines replace the command list and the unsaved-changes flag
  // is cleared; without lines (dialog cancelled, file unreadable) the list stays. Either way the
  // list is replayed and the status bar and preview are brought up to date.
  void openCircuit(std::optional<CommandList> commands);
  // The command window's edited text replaces the list, as one action.
  void applyHandEdit(CommandList commands);
  // A drawing recovered after a crash replaces the list; it is saved nowhere.
  void restoreDrawing(CommandList commands);
  // A file loaded into the preview window replaces the paste buffer, confirmed or not.
  void setPasteBuffer(PasteBuffer lines) { pasteBuffer_ = std::move(lines); }
  // `CopytoClipClick`: the drawing's text to the clipboard (and into the paste buffer).
  void copyDrawingToClipboard();
  // A circuit was saved or the drawing exported as ASCII text.
  void markSaved() {
    unsaved_ = false;
    savedRevision_ = document_.revision;
  }
  // The drawing came back from a recovery file: it is not saved anywhere.
  void markUnsaved() { unsaved_ = true; }

  // --- What the window shows.
  Tool tool() const { return tool_; }
  // Set by every press (even one that draws nothing) and by every change of the command list.
  bool hasUnsavedChanges() const { return unsaved_ || document_.revision != savedRevision_; }
  const StatusPanels& status() const { return document_.status; }
  const CurrentSymbol& currentSymbol() const { return symbol_; }
  // The symbol list's entry for the current symbol (symbol number - 1).
  int symbolListIndex() const { return symbol_.number - 1; }
  std::uint8_t endMark() const { return endMark_; }
  const PasteBuffer& pasteBuffer() const { return pasteBuffer_; }
  Cell currentCell() const { return current_; }
  Cell previewCell() const { return preview_; }
  std::uint8_t toolCharacter() const { return toolCharacter_; }
  const std::string& toolText() const { return toolText_; }
  // Where the next typed character goes in editor mode.
  Cell textCursor() const { return textCursor_; }
  // The characters typed since the last flush (at most 255).
  const std::string& typedText() const { return typed_; }
  bool blinkTimerRunning() const { return blinkRunning_; }
  // The surface is two pixels wider and higher than the active area.
  int surfaceWidth() const;
  int surfaceHeight() const;

  Document& document() { return document_; }
  const Document& document() const { return document_; }

 private:
  enum class MoveSource : std::uint8_t { Surface, Internal };

  void resetTool();
  void selectTool(Tool tool);
  void erasePreview();
  void move(int pixelX, int pixelY, MoveSource source);
  void showPreview(Cell cell);
  void leftPress();
  void rightPress();
  void pressShiftTool();
  void pressRectangleTool();
  void pressLineTool();
  void stampSymbol();
  void showReplayMessages(const ReplayResult& result);
  // The editor's changes of the command list, each one user action.
  void record(const std::vector<std::string>& lines);
  void rewrite(CommandList lines);
  bool isLineTool() const;
  bool isRowTool() const;
  bool isColumnTool() const;

  // Text mode (text_mode.cpp)
  void pressCharacterTool();
  void pressTextTool();
  void moveTextCursor();
  void typeCharacter(std::uint8_t ch);
  void editorKey(Key key);
  void flushTypedText();
  void drawTextCursor();
  void setBlinkTimer(TimerState state);
  void keepTextCursorInActiveArea();

  // Picking (picking.cpp)
  void pickItem();

  // Rectangular selection (selection.cpp)
  void selectionPress();
  void selectionStep();
  void applySelection();
  void restartSelectionTool();

  Document& document_;
  Host& host_;

  Tool tool_ = Tool::None;
  CurrentSymbol symbol_;
  std::uint8_t endMark_ = 0;
  bool waitingForFirstPoint_ = false;
  bool waitingForFirstCorner_ = false;
  Cell firstPoint_;   // the line tools'
  Cell firstCorner_;  // the rectangle tool's
  Cell current_;
  Cell preview_;
  PasteBuffer pasteBuffer_;
  bool unsaved_ = false;
  std::uint64_t savedRevision_ = 0;
  // An item was picked: placing it again joins the pick's step, so one undo brings it back.
  bool pickPending_ = false;

  std::uint8_t toolCharacter_ = 0;
  std::string toolText_;

  // Editor mode's typing state.
  Cell textCursor_;
  int typedStartColumn_ = 0;
  std::string typed_;
  bool typedPending_ = false;
  bool blinkPhase_ = false;
  bool blinkRunning_ = false;

  // The selection tool's state; its first corner is firstCorner_.
  struct SelectionRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
  };
  SelectionRect selection_;
  bool selectionFixed_ = false;
  SelectionAction action_ = SelectionAction::Cancel;
  Cell target_;
  bool targetChosen_ = false;
};

}  // namespace ombrex
