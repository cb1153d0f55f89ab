#include <gtest/gtest.h>

#include <string>

#include "editor_fixture.h"
#include "textio/ascii_text.h"

namespace ombrex {
namespace {

using testing_support::cellsUnlikeGrid;
using testing_support::gridText;
using testing_support::replayed;
using testing_support::screenText;

class SelectionTest : public testing_support::EditorTest {
 public:
  void draw(const CommandList& commands) {
    EditorTest::draw(commands);
    editor.selectSelectionTool();
  }
  // Two corner presses answered with `action`, then a target press unless it is a delete or a
  // cancel.
  void select(Cell a, Cell b, SelectionAction action, Cell target = {}) {
    host.selectionAction = action;
    press(a.column, a.row);
    moveTo(b.column, b.row);
    press(b.column, b.row);
    if (action == SelectionAction::Move || action == SelectionAction::Copy) {
      moveTo(target.column, target.row);
      press(target.column, target.row);
    }
  }
};

TEST_F(SelectionTest, MoveShiftsPointsInsideAndStretchesLinesWithOneEndInside) {
  draw({"line:0,2,5,20,5", "IROW:30", "comp:1,1,1,1,n,Resistor", "rect:0,4,8,30,12",
        "text:far,40,2", "comp:2,1,6,0,n,Diode", "DCOL:50", "char:43,5,10"});
  select({0, 0}, {5, 10}, SelectionAction::Move, {3, 0});
  EXPECT_EQ(doc.commands(), (CommandList{"line:0,5,5,20,5", "IROW:30", "comp:1,1,4,1,n,Resistor",
                                         "rect:0,7,8,30,12", "text:far,40,2",
                                         "comp:2,1,6,0,n,Diode", "DCOL:50", "char:43,8,10"}));
  EXPECT_EQ(doc.grid(), replayed(doc.commands()).grid());
  EXPECT_EQ(cellsUnlikeGrid(doc), 0);
  EXPECT_EQ(editor.tool(), Tool::Selection);
  EXPECT_EQ(host.selectionQuestions, 1);

  // The tool waits for a new first corner.
  select({40, 2}, {40, 2}, SelectionAction::Delete);
  EXPECT_EQ(doc.commands().size(), 7u);
}

TEST_F(SelectionTest, CopyAppendsTheShiftedCommandsInReverseOrder) {
  const CommandList source{"line:0,2,5,20,5", "text:ab,1,1", "DirL:0,30,30,40,30", "char:43,5,10"};
  draw(source);
  select({0, 0}, {5, 10}, SelectionAction::Copy, {3, 0});
  CommandList expected = source;
  expected.push_back("char:43,8,10");
  expected.push_back("text:ab,4,1");
  expected.push_back("line:0,5,5,20,5");
  EXPECT_EQ(doc.commands(), expected);
  EXPECT_EQ(doc.grid(), replayed(doc.commands()).grid());
  editor.undo();
  EXPECT_EQ(doc.commands(), source) << "one undo takes the whole copy back";
  EXPECT_EQ(doc.grid(), replayed(source).grid());
}

TEST_F(SelectionTest, DeleteRemovesEveryCommandWithAPointInside) {
  CommandList commands(300, "text:keep,50,30");
  commands.push_back("MagL:1,20,20,3,3");
  commands.push_back("comp:1,1,10,4,n,Resistor");
  commands.push_back("ICOL:2");
  draw(commands);
  select({0, 0}, {5, 5}, SelectionAction::Delete);
  CommandList expected(300, "text:keep,50,30");
  expected.push_back("comp:1,1,10,4,n,Resistor");
  expected.push_back("ICOL:2");
  EXPECT_EQ(doc.commands(), expected);
  EXPECT_EQ(doc.grid(), replayed(doc.commands()).grid());
}

TEST_F(SelectionTest, CancelLeavesEverythingAsItWas) {
  draw({"text:hello,2,2", "line:0,1,1,1,9"});
  const Grid grid = doc.grid();
  select({0, 0}, {6, 6}, SelectionAction::Cancel);
  EXPECT_EQ(doc.commands(), (CommandList{"text:hello,2,2", "line:0,1,1,1,9"}));
  EXPECT_EQ(doc.grid(), grid);
  EXPECT_EQ(cellsUnlikeGrid(doc), 0) << "the green frame is gone";
  // Waiting for a new first corner: two presses open the dialog again.
  press(1, 1);
  press(2, 2);
  EXPECT_EQ(host.selectionQuestions, 2);
}

TEST_F(SelectionTest, TheFrameIsGreenAndAMovedBlockFloatsOverABlankedArea) {
  draw({"text:AB,1,1", "text:CD,1,2"});
  press(1, 1);
  moveTo(4, 3);
  EXPECT_EQ(doc.screen.cell(4, 3), (ScreenCell{'\'', Ink::Green}));
  EXPECT_EQ(doc.grid(), replayed(doc.commands()).grid()) << "the frame is a preview";

  host.selectionAction = SelectionAction::Move;
  press(2, 2);
  EXPECT_EQ(gridText(doc.grid(), 1, 1, 2, 2), "..\n..") << "the selected area is blanked";
  moveTo(10, 5);
  EXPECT_EQ(screenText(doc.screen, 10, 5, 11, 6), "AB\nCD");
  EXPECT_EQ(screenText(doc.screen, 1, 1, 2, 2), "..\n..");

  // Another tool abandons the move: the list is unchanged and the drawing shows it again at
  // once, so an export or copy made now loses nothing.
  editor.selectRectangleTool();
  EXPECT_EQ(doc.commands(), (CommandList{"text:AB,1,1", "text:CD,1,2"}));
  EXPECT_EQ(doc.grid(), replayed(doc.commands()).grid());
  EXPECT_EQ(cellsUnlikeGrid(doc), 0);
}

TEST_F(SelectionTest, CopyAsTextPutsJustTheFramedRegionOnTheClipboard) {
  // The frame leaves "left" out, cuts "right" and ends in a blank row (dropped, as in a copy of
  // the whole drawing); its blank first row stays. The drawing stays as it was.
  draw({"text:left,0,1", "text:in,6,2", "text:x,8,3", "text:right,12,3"});
  select({6, 1}, {13, 4}, SelectionAction::CopyText);
  EXPECT_EQ(host.clipboard, "\r\nin\r\n  x   ri\r\n" + trailerLine() + "\r\n");
  EXPECT_EQ(doc.commands().size(), 4u);
  EXPECT_EQ(cellsUnlikeGrid(doc), 0) << "the frame is gone";
  EXPECT_EQ(editor.tool(), Tool::Selection);
}

TEST_F(SelectionTest, AMovePastCoordinate255IsRefusedAndChangesNothing) {
  editor.setActiveSize(SizeChoice::Size4);
  const CommandList commands{"line:0,10,60,199,60", "text:x,190,3"};
  draw(commands);
  select({0, 0}, {199, 69}, SelectionAction::Move, {100, 0});
  EXPECT_EQ(doc.commands(), commands);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("255"), std::string::npos);
  EXPECT_EQ(doc.grid(), replayed(commands, 200, 70).grid()) << "the blanked area is drawn again";
  EXPECT_EQ(editor.tool(), Tool::Selection);

  // A copy that stays within 255, even beyond the grid, is carried out.
  select({150, 3}, {199, 3}, SelectionAction::Copy, {200 - 1, 3});
  EXPECT_EQ(doc.commands().back(), "text:x,239,3");
  EXPECT_TRUE(host.messages.size() == 1u);
}

}  // namespace
}  // namespace ombrex
