/*
 * Tests the move/delete tool. A press on the anchor of a symbol, line or text removes that command
 * and hands it to the matching tool to be placed again. A press anywhere else records nothing and
 * marks every pickable anchor with a red x. When several pickable commands share the pressed cell,
 * the scripted host's chooser gets one entry per item, labelled with its full command index, and
 * its answer decides which item is taken.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"

namespace ombrex {
namespace {

using testing_support::cellsUnlikeGrid;
using testing_support::replayed;

class PickingTest : public testing_support::EditorTest {
 public:
  // Loading a drawing leaves the symbol tool active, so each test switches to the move/delete tool
  // afterwards.
  void draw(const CommandList& commands) {
    EditorTest::draw(commands);
    editor.selectMoveDeleteTool();
  }
  // The cells the screen shows as red marks.
  std::vector<Cell> redMarks() const {
    // Scanning column by column orders the marks by column, then by row within a column.
    std::vector<Cell> marks;
    for (int c = 0; c < kGridColumns; ++c) {
      for (int r = 0; r < kGridRows; ++r) {
        if (doc.screen.cell(c, r) == ScreenCell{'x', Ink::Red}) marks.push_back({c, r});
      }
    }
    return marks;
  }
};

TEST_F(PickingTest, OnlyTheAnchorPicksAndAMissMarksEveryAnchor) {
  draw({"comp:1,1,10,4,n,Resistor", "line:0,2,20,9,20", "text:hi,30,2", "MagL:1,40,3,50,8",
        "rect:0,40,20,45,25", "char:65,60,6", "DirL:0,1,30,9,33"});
  const CommandList drawn = doc.commands();
  // A cell the symbol covers, and the first points of the kinds that cannot be picked.
  for (const Cell miss :
       {Cell{11, 5}, Cell{18, 9}, Cell{40, 3}, Cell{40, 20}, Cell{60, 6}, Cell{1, 30}}) {
    press(miss.column, miss.row);
    EXPECT_EQ(doc.commands(), drawn);
    EXPECT_EQ(editor.tool(), Tool::MoveDelete);
  }
  // Only the line, symbol and text anchors are marked, at (2, 20), (10, 4) and (30, 2), in column
  // order.
  EXPECT_EQ(redMarks(), (std::vector<Cell>{{2, 20}, {10, 4}, {30, 2}}));

  // The symbol is removed from the list and the symbol tool is chosen to place it again. With a
  // single item at the cell, no chooser is shown.
  press(10, 4);
  EXPECT_EQ(doc.commands().size(), drawn.size() - 1);
  EXPECT_EQ(doc.commands()[0], "line:0,2,20,9,20");
  EXPECT_EQ(doc.grid(), replayed(doc.commands()).grid());
  EXPECT_EQ(cellsUnlikeGrid(doc), 0) << "the replay takes the marks away";
  EXPECT_EQ(editor.tool(), Tool::Symbol);
  EXPECT_TRUE(host.chooserEntries.empty());
}

TEST_F(PickingTest, TheChooserListsOverlappingItemsAndPicksTheClickedOne) {
  const CommandList overlap{"char:66,5,5", "comp:2,1,5,5,n,Diode", "text:R1, 4k7,5,5",
                            "line:111,5,5,9,5"};
  draw(overlap);
  host.chosenEntry = 1;
  press(5, 5);
  ASSERT_EQ(host.chooserEntries.size(), 1u);
  // Only the symbol, text and line get entries, each with its command index and a label. The char
  // at index 0 is left out, and the line shows its mark, 'o'.
  EXPECT_EQ(host.chooserEntries[0],
            (std::vector<std::string>{"Item:1: Diode", "text:2: R1, 4k7", "Line:3: o"}));
  EXPECT_EQ(doc.commands(),
            (CommandList{"char:66,5,5", "comp:2,1,5,5,n,Diode", "line:111,5,5,9,5"}));
  // Taking the text at index 2 removes it and loads its text, comma included, into the text edit.
  EXPECT_EQ(host.textEdit, "R1, 4k7");
  EXPECT_EQ(editor.tool(), Tool::Text);
  EXPECT_EQ(editor.toolText(), "R1, 4k7");

  // Closing the chooser without a click picks the first entry.
  draw(overlap);
  host.chosenEntry.reset();
  press(5, 5);
  EXPECT_EQ(doc.commands(), (CommandList{"char:66,5,5", "text:R1, 4k7,5,5", "line:111,5,5,9,5"}));
  EXPECT_EQ(editor.tool(), Tool::Symbol);
  EXPECT_EQ(editor.symbolListIndex(), 1);
}

TEST_F(PickingTest, APickedLineContinuesFromItsFirstPoint) {
  draw({"line:43,2,3,10,3"});
  // The line is removed, and its first point and end mark go back to the straight-line tool, so
  // the next press finishes a new line from (2, 3).
  press(2, 3);
  EXPECT_TRUE(doc.commands().empty());
  EXPECT_EQ(editor.tool(), Tool::StraightLine);
  EXPECT_EQ(editor.endMark(), '+');
  press(2, 8);
  EXPECT_EQ(doc.commands(), CommandList{"line:43,2,3,2,8"});
}

TEST_F(PickingTest, APickedSymbolKeepsItsOrientationAndMirroring) {
  draw({"comp:1,3,4,4,s,Resistor"});
  // Orientation 3 and the mirror letter s come back from the picked command.
  press(4, 4);
  EXPECT_EQ(editor.currentSymbol().orientation, 3);
  EXPECT_TRUE(editor.currentSymbol().isMirrored);
  press(20, 10);
  EXPECT_EQ(doc.commands(), CommandList{"comp:1,3,20,10,s,Resistor"});
  EXPECT_EQ(doc.grid(), replayed(doc.commands()).grid());
}

TEST_F(PickingTest, LongCommandListsArePickedByTheirFullIndex) {
  CommandList commands(300, "char:46,0,0");
  commands.push_back("text:far,3,3");
  commands.push_back("comp:1,1,3,3,n,Resistor");
  draw(commands);
  host.chosenEntry = 0;
  press(3, 3);
  ASSERT_EQ(host.chooserEntries.size(), 1u);
  // Indices 300 and 301 appear in full; entry 0 removes the text, leaving 301 commands.
  EXPECT_EQ(host.chooserEntries[0],
            (std::vector<std::string>{"text:300: far", "Item:301: Resistor"}));
  EXPECT_EQ(doc.commands().size(), 301u);
  EXPECT_EQ(doc.commands().back(), "comp:1,1,3,3,n,Resistor");
}

TEST_F(PickingTest, TheDeleteKeySelectsTheToolAndTakesTheSymbolPreviewAway) {
  moveTo(6, 6);
  EXPECT_NE(cellsUnlikeGrid(doc), 0);
  EXPECT_FALSE(editor.keyDown(Key::Delete));
  EXPECT_EQ(editor.tool(), Tool::MoveDelete);
  EXPECT_EQ(cellsUnlikeGrid(doc), 0);
}

}  // namespace
}  // namespace ombrex
