/*
 * Tests the character, text, editor-mode and eraser tools through cell-based press helpers or raw
 * mouseDown calls in pixels. Each test checks the grid, the recorded command list and, where it
 * matters, that a replay of the list gives the same grid. In editor mode, typed characters reach
 * the grid at once but are recorded only when something flushes them. A single character is
 * recorded as a char command, and anything longer as a text command.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/command.h"
#include "editor_fixture.h"

namespace ombrex {
namespace {

using testing_support::cellsUnlikeGrid;
using testing_support::gridText;
using testing_support::replayed;

class TextModeTest : public testing_support::EditorTest {
 public:
  void type(std::string_view text) {
    // The cast keeps characters above 127 from becoming negative before they widen to the key
    // code.
    for (const char ch : text) editor.keyPress(static_cast<std::uint8_t>(ch), KeyFocus::Elsewhere);
  }
  // Library symbol 3 is the eraser: a different shape in each orientation.
  void addEraser() {
    Symbol eraser;
    eraser.name = "Radierer";
    // The four blocks are blank and sized 3x1, 1x2, 4x2 and 1x3, so a stamp clears cells and its
    // shape shows which orientation was used.
    eraser.blocks[0] = testing_support::blockOf({"   "});
    eraser.blocks[1] = testing_support::blockOf({" ", " "});
    eraser.blocks[2] = testing_support::blockOf({"    ", "    "});
    eraser.blocks[3] = testing_support::blockOf({" ", " ", " "});
    doc.symbolsToEdit().append(eraser);
    doc.symbolsToEdit().setEraserNumber(3);
  }
};

TEST_F(TextModeTest, CharacterButtonWritesItsCharacterInsideTheActiveAreaOnly) {
  editor.selectCharacterTool('+');
  moveTo(4, 2);
  EXPECT_EQ(doc.screen.cell(4, 2).ch, '+') << "previewed at the mouse";
  EXPECT_EQ(doc.grid(), Grid{});
  press(4, 2);
  EXPECT_EQ(doc.grid().at(4, 2), '+');
  EXPECT_EQ(doc.commands(), CommandList{"char:43,4,2"});

  // The margin beside and below the drawing gives cells outside the active area.
  editor.mouseDown(MouseButton::Left, 72 * 7, 20);
  editor.mouseDown(MouseButton::Left, 20, 36 * 13);
  // Pixel x 72 * 7 is column 72 and y 36 * 13 is row 36, each one past the active area, so only
  // the first char command remains.
  EXPECT_EQ(doc.commands().size(), 1u);
  EXPECT_EQ(doc.grid(), replayed(doc.commands()).grid());
}

TEST_F(TextModeTest, TheTextToolWritesOnlyTextThatEndsBeforeTheLastColumn) {
  editor.selectTextTool("AB");
  press(70, 5);
  EXPECT_TRUE(doc.commands().empty()) << "70 + 2 is not less than 72";
  EXPECT_EQ(doc.grid(), Grid{});
  press(69, 5);
  // gridText shows the untouched column 71 as '.', so only the two letters were written.
  EXPECT_EQ(gridText(doc.grid(), 69, 5, 71, 5), "AB.");
  EXPECT_EQ(doc.commands(), CommandList{"text:AB,69,5"});

  // Spaces are written too; an empty text fits everywhere.
  editor.selectTextTool(" x ");
  press(0, 7);
  // The spaces read back as spaces while the untouched column 3 reads '.', so blanks in a text are
  // written, not skipped.
  EXPECT_EQ(gridText(doc.grid(), 0, 7, 3, 7), " x .");
  editor.selectTextTool("");
  // With no characters, 71 + 0 is less than 72, so even the last column takes the empty text.
  press(71, 9);
  EXPECT_EQ(doc.commands().back(), "text:,71,9");
  // Below the last active row nothing is written.
  editor.mouseDown(MouseButton::Left, 3, 36 * 13);
  EXPECT_EQ(doc.commands().size(), 3u);
  EXPECT_EQ(doc.grid(), replayed(doc.commands()).grid());
}

TEST_F(TextModeTest, TypingThenReturnRecordsTheTextAndStartsTheNextRow) {
  editor.selectEditorMode();
  press(10, 5);
  type("ABC");
  EXPECT_TRUE(doc.commands().empty()) << "typed text waits for a flush";
  EXPECT_TRUE(editor.keyDown(Key::Return));
  EXPECT_EQ(gridText(doc.grid(), 10, 5, 12, 5), "ABC");
  EXPECT_EQ(doc.commands(), CommandList{"text:ABC,10,5"});
  // With text pending, Return moves the cursor back to the column where the text began, one row
  // down.
  EXPECT_EQ(editor.textCursor(), (Cell{10, 6}));
  type("D");
  editor.keyDown(Key::Return);
  // A single pending character is recorded as char with its code, 68 for 'D'.
  EXPECT_EQ(doc.commands().back(), "char:68,10,6");
}

TEST_F(TextModeTest, EachFlushRecordsOneCharOrTextCommand) {
  struct Case {
    const char* name;
    std::string typed;
    std::vector<Key> keys;
    CommandList recorded;
  };
  const Case cases[] = {
      {"one character and Right", "x", {Key::Right}, {"char:120,3,4"}},
      {"two characters and Up", "xy", {Key::Up}, {"text:xy,3,4"}},
      {"everything taken back", "AB", {Key::Backspace, Key::Backspace, Key::Down}, {}},
      {"one of two taken back", "AB", {Key::Backspace, Key::Left}, {"char:65,3,4"}},
      {"an unhandled key does not flush", "AB", {Key::Other, Key::Delete}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor.selectEditorMode();
    press(3, 4);
    // Cleared after the press, so anything the press or the mode change flushed from the previous
    // case is dropped and each case sees only its own commands.
    doc.replace({}, Step::Reset);
    type(c.typed);
    for (const Key key : c.keys) EXPECT_TRUE(editor.keyDown(key)) << "consumed";
    EXPECT_EQ(doc.commands(), c.recorded);
  }
  // Two Backspaces over "AB" left blanks in the grid.
  editor.selectEditorMode();
  press(3, 4);
  type("AB");
  editor.keyDown(Key::Backspace);
  editor.keyDown(Key::Backspace);
  EXPECT_EQ(gridText(doc.grid(), 3, 4, 4, 4), "  ");
  // Typing again starts the text where the cursor now is.
  type("Z");
  editor.keyDown(Key::Down);
  // 90 is 'Z'; the single character typed after the emptied text is recorded at column 3, where
  // the Backspaces left the cursor.
  EXPECT_EQ(doc.commands().back(), "char:90,3,4");
}

TEST_F(TextModeTest, PendingTextIsRecordedByEveryFlushPoint) {
  struct Case {
    const char* name;
    std::function<void(TextModeTest&)> flush;
  };
  const Case cases[] = {
      {"another tool", [](TextModeTest& t) { t.editor.selectRectangleTool(); }},
      {"the mouse leaving", [](TextModeTest& t) { t.editor.mouseLeftSurface(); }},
      {"a press elsewhere", [](TextModeTest& t) { t.press(30, 30, MouseButton::Middle); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.replace({}, Step::Reset);
    editor.selectEditorMode();
    press(20, 1);
    type("ok");
    c.flush(*this);
    EXPECT_EQ(doc.commands(), CommandList{"text:ok,20,1"});
  }
  // The last case's middle press at (30, 30) both flushed the text and moved the cursor there.
  EXPECT_EQ(editor.textCursor(), (Cell{30, 30}));
}

TEST_F(TextModeTest, TheCursorStaysInTheActiveArea) {
  editor.selectEditorMode();
  // A press in the margin puts the cursor on the last active column.
  editor.mouseDown(MouseButton::Left, 72 * 7, 20);
  // Pixel y 20 falls in row 1, and the margin column 72 is held at 71.
  EXPECT_EQ(editor.textCursor(), (Cell{71, 1}));
  type("abcd");
  EXPECT_EQ(doc.grid().at(71, 1), 'd') << "the last column takes every further character";
  EXPECT_EQ(doc.grid().at(72, 1), 0);
  editor.keyDown(Key::Right);
  EXPECT_EQ(doc.commands(), CommandList{"text:abcd,71,1"});
  editor.keyDown(Key::Right);
  editor.keyDown(Key::Down);
  editor.keyDown(Key::Return);
  // Right cannot pass column 71; Down goes to row 2 and Return to row 3 in the same column.
  EXPECT_EQ(editor.textCursor(), (Cell{71, 3}));
  press(0, 35);
  editor.keyDown(Key::Down);
  editor.keyDown(Key::Return);
  editor.keyDown(Key::Left);
  EXPECT_EQ(editor.textCursor(), (Cell{0, 35}));
}

TEST_F(TextModeTest, LongTypedTextWithManyCommasReplaysTheSameCells) {
  editor.setActiveSize(SizeChoice::Size4);
  editor.selectEditorMode();
  press(150, 2);
  std::string text;
  // Even i gives 'a' and odd i gives ',', so the hundred characters hold fifty commas.
  for (int i = 0; i < 100; ++i) text += i % 2 ? "," : "a";
  type(text);
  type(std::string(300, 'z'));
  EXPECT_EQ(editor.typedText().size(), 255u);
  editor.keyDown(Key::Return);
  // The 25 commas that reach the grid need two commands.
  ASSERT_EQ(doc.commands().size(), 2u);
  for (const std::string_view line : doc.commands()) {
    EXPECT_EQ(parseCommand(line).status, ParseStatus::Ok) << line;
  }
  // The last column took every character typed past it; the replay writes there the character
  // the typed text holds for that column.
  const Document again = replayed(doc.commands(), 200, 70);
  // Columns 150 to 199 take the first 50 typed characters. Column 199 is index 49, which is odd,
  // so the replay writes ',' there. The live last column also took later characters, so the
  // comparison stops at 198.
  EXPECT_EQ(gridText(again.grid(), 150, 2, 198, 2), gridText(doc.grid(), 150, 2, 198, 2));
  EXPECT_EQ(again.grid().at(199, 2), ',');
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(TextModeTest, TheCursorBoxBlinksOnlyInEditorMode) {
  doc.typeCell(5, 5, 'Q');
  editor.selectEditorMode();
  EXPECT_EQ(host.blinkTimer, TimerState::Running);
  press(5, 5);
  std::vector<bool> shown;
  for (int i = 0; i < 4; ++i) {
    editor.blinkTick();
    shown.push_back(doc.screen.cursorBox().has_value());
    if (shown.back()) {
      EXPECT_EQ(*doc.screen.cursorBox(), (CursorBox{5, 5}));
    } else {
      EXPECT_EQ(doc.screen.cell(5, 5).ch, 'Q') << "the cell shows again";
    }
  }
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_NE(shown[1], shown[2]);
  EXPECT_NE(shown[2], shown[3]);

  // A key draws the box at once; any other tool stops the timer and no tick draws a box.
  editor.keyDown(Key::Right);
  EXPECT_EQ(doc.screen.cursorBox(), (CursorBox{6, 5}));
  // Repainting from the grid removes the box the key drew, so the check below passes only if no
  // tick after the tool change draws it again.
  doc.screen.fullRepaint(doc.grid());
  editor.selectCharacterTool('o');
  EXPECT_EQ(host.blinkTimer, TimerState::Stopped);
  editor.blinkTick();
  editor.blinkTick();
  EXPECT_FALSE(doc.screen.cursorBox().has_value());
}

TEST_F(TextModeTest, EraserButtonsStampTheEraserInTheirOrientation) {
  addEraser();
  doc.replace({"text:ABCDEF,10,10", "text:ABCDEF,10,11"}, Step::Reset);
  editor.redraw();
  editor.mirrorSymbol();
  editor.selectEraser(2);
  EXPECT_EQ(editor.tool(), Tool::Symbol);
  EXPECT_EQ(editor.symbolListIndex(), 2) << "the list's selection moves to the eraser";
  EXPECT_EQ(doc.status.panelText(StatusPanel::Mirror), "");
  // A right press turns it to orientation 3, which the next press records.
  press(11, 10, MouseButton::Right);
  press(11, 10);
  // Orientations count from 1: orientation 3 stamps blocks[2], four blanks wide and two rows tall,
  // so columns 11 to 14 of both rows clear.
  EXPECT_EQ(doc.commands().back(), "comp:3,3,11,10,n,Radierer");
  EXPECT_EQ(gridText(doc.grid(), 10, 10, 15, 11), "A    F\nA    F");
  const Grid drawn = doc.grid();
  editor.redraw();
  EXPECT_EQ(doc.grid(), drawn);
}

TEST_F(TextModeTest, AnEraserButtonWithoutAnEraserInTheLibraryChangesNothing) {
  // Index 1 is symbol number 2; no eraser was added, so selectEraser must leave this symbol and
  // the straight-line tool in place.
  editor.chooseSymbolFromList(1);
  editor.selectStraightLineTool('o');
  const int changes = host.toolChanges;
  editor.selectEraser(1);
  EXPECT_EQ(editor.tool(), Tool::StraightLine);
  EXPECT_EQ(editor.currentSymbol().number, 2);
  EXPECT_EQ(host.toolChanges, changes + 1) << "the window shows the unchanged state again";
}

}  // namespace
}  // namespace ombrex
