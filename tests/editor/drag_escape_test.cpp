/*
 * Tests the editor's mouse drags and the Escape key through the EditorTest fixture, which presses
 * and moves by cell. For each two-point tool, a press, some moves and a release on another cell
 * must record the same command as two clicks. A press and release on one cell still waits for the
 * second point. Escape must drop whatever a tool holds, such as a pending first point with its
 * preview, a selection frame, a moved block, a paste block or typed editor text. It must also
 * report whether it used the key.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor_fixture.h"

namespace ombrex {
namespace {

using testing_support::cellsUnlikeGrid;
using testing_support::replayed;

class DragEscapeTest : public testing_support::EditorTest {
 public:
  void release(int column, int row) {
    // A cell maps to pixels at 7 per column and 13 per row, plus 3 and 6 to land inside it: cell
    // (10,5) is pixel (73,71).
    editor.mouseUp(MouseButton::Left, column * 7 + 3, row * 13 + 6);
  }
};

struct TwoPointTool {
  const char* name;
  std::function<void(Editor&)> select;
  std::string command;  // what two presses at (2,3) and (10,5) record
};

// Each command is the kind, a number set by the tool ('o' gives 111 for the line), then the two
// points.
const TwoPointTool kTwoPointTools[] = {
    {"line", [](Editor& e) { e.selectStraightLineTool('o'); }, "line:111,2,3,10,5"},
    {"MagLine", [](Editor& e) { e.selectMagLineTool(); }, "MagL:1,2,3,10,5"},
    {"direction line", [](Editor& e) { e.selectDirectionLineTool(); }, "DirL:0,2,3,10,5"},
    {"rectangle", [](Editor& e) { e.selectRectangleTool(); }, "rect:0,2,3,10,5"},
};

TEST_F(DragEscapeTest, ADragDrawsWhatTwoClicksDrawAndAClickInPlaceStillWaits) {
  for (const TwoPointTool& tool : kTwoPointTools) {
    SCOPED_TRACE(tool.name);
    // Each tool starts from an empty list and a redrawn screen, so the check sees only this tool's
    // command.
    doc.replace({}, Step::Reset);
    editor.redraw();
    tool.select(editor);
    press(2, 3);
    moveTo(6, 4);
    moveTo(10, 5);
    release(10, 5);
    EXPECT_EQ(doc.commands(), CommandList{tool.command});
    // The grid after the drag must equal a fresh replay of the recorded list.
    EXPECT_EQ(doc.grid(), replayed(doc.commands()).grid());

    // Pressed and released on one cell: the click-click way, the second press ends the line.
    press(2, 3);
    release(2, 3);
    EXPECT_EQ(doc.commands().size(), 1u);
    press(10, 5);
    release(10, 5);
    EXPECT_EQ(doc.commands(), (CommandList{tool.command, tool.command}));
    // The release of the second press is no drag: nothing waits.
    press(4, 4);
    release(4, 4);
    EXPECT_EQ(doc.commands().size(), 2u);
  }
}

TEST_F(DragEscapeTest, ADraggedFrameAsksWhatToDoWithTheSelection) {
  draw({"text:AB,1,1"});
  editor.selectSelectionTool();
  // With Delete as the host's answer, the one question empties the list, removing the only text.
  host.selectionAction = SelectionAction::Delete;
  press(0, 0);
  moveTo(4, 3);
  release(4, 3);
  EXPECT_EQ(host.selectionQuestions, 1);
  EXPECT_TRUE(doc.commands().empty());
}

TEST_F(DragEscapeTest, EscapeCancelsWhatTheToolHolds) {
  for (const TwoPointTool& tool : kTwoPointTools) {
    SCOPED_TRACE(tool.name);
    tool.select(editor);
    EXPECT_FALSE(editor.keyDown(Key::Escape)) << "nothing held, the key is not used";
    press(2, 3);
    moveTo(10, 5);
    EXPECT_TRUE(editor.keyDown(Key::Escape));
    EXPECT_EQ(cellsUnlikeGrid(doc), 0) << "the preview is gone";
    press(4, 4);
    EXPECT_TRUE(doc.commands().empty()) << "the next press is a new first point";
    // This Escape drops the first point left by press(4,4), so the next tool starts with nothing
    // held.
    editor.keyDown(Key::Escape);
  }

  // A selection frame being dragged, and a moved block, which goes back where it was.
  draw({"text:AB,1,1"});
  editor.selectSelectionTool();
  press(0, 0);
  moveTo(4, 3);
  EXPECT_TRUE(editor.keyDown(Key::Escape));
  EXPECT_EQ(cellsUnlikeGrid(doc), 0);
  // With Move as the answer, the frame from (0,0) to (4,3) becomes a block that follows the mouse;
  // Escape returns it, leaving the list unchanged.
  host.selectionAction = SelectionAction::Move;
  press(0, 0);
  press(4, 3);
  moveTo(10, 10);
  EXPECT_TRUE(editor.keyDown(Key::Escape));
  EXPECT_EQ(doc.commands(), CommandList{"text:AB,1,1"});
  EXPECT_EQ(doc.grid(), replayed(doc.commands()).grid());
  EXPECT_EQ(cellsUnlikeGrid(doc), 0);
  // Escaping the block keeps the selection tool chosen.
  EXPECT_EQ(editor.tool(), Tool::Selection);
  press(10, 10);
  EXPECT_EQ(doc.commands(), CommandList{"text:AB,1,1"}) << "no block waits for a target";

  // A paste block: gone, the symbol tool follows.
  host.clipboard = "xy";
  editor.pasteFromClipboard();
  moveTo(20, 20);
  EXPECT_TRUE(editor.keyDown(Key::Escape));
  EXPECT_EQ(editor.tool(), Tool::Symbol);
  EXPECT_EQ(cellsUnlikeGrid(doc), 0);

  // Editor mode: the typed text is recorded, then the mode ends.
  editor.selectEditorMode();
  press(30, 30);
  editor.keyPress('h', KeyFocus::Elsewhere);
  editor.keyPress('i', KeyFocus::Elsewhere);
  EXPECT_TRUE(editor.keyDown(Key::Escape));
  // The press at (30,30) places the text, so the two typed letters are recorded as text:hi,30,30.
  EXPECT_EQ(doc.commands().back(), "text:hi,30,30");
  EXPECT_EQ(editor.tool(), Tool::Symbol);
  // Ending the mode also stops the blink timer.
  EXPECT_FALSE(editor.blinkTimerRunning());
}

}  // namespace
}  // namespace ombrex
