/*
 * Drives the editor through the fixture's pixel-level presses, moves and key presses, and checks
 * what each tool records in the command list, draws into the grid and shows on the screen. Most
 * checks compare the live grid with a fresh replay of the recorded commands, so every tool must
 * draw exactly what its command replays to, while previews may touch only the screen. The scripted
 * host stands in for dialogs, the clipboard and messages. Its recorded questions, messages and
 * tool-change count show what the editor asked of the user.
 */
#include "editor/editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "../support/grid_text.h"
#include "document/command.h"
#include "editor_fixture.h"
#include "lines/magline.h"
#include "lines/straight_lines.h"
#include "textio/ascii_text.h"

namespace ombrex {
namespace {

using testing_support::cellsUnlikeGrid;
using testing_support::EditorTest;
using testing_support::gridText;
using testing_support::replayed;
using testing_support::screenText;

TEST_F(EditorTest, SymbolPressStampsTheSymbolAndRecordsIt) {
  moveTo(10, 4);
  // The preview's first row puts the eight characters of block 0 on columns 10 to 17. Column 18 is
  // still blank on this row and shows as a dot; its 'x' sits five rows lower, at row 9.
  EXPECT_EQ(screenText(doc.screen, 10, 4, 18, 4), "1(-[==]-.");
  EXPECT_EQ(doc.grid(), Grid{}) << "the preview only draws on the screen";

  press(10, 4);
  // The recorded fields are symbol number 1, orientation 1, the anchor column and row, n for
  // unmirrored, and the symbol's name.
  EXPECT_EQ(doc.commands(), CommandList{"comp:1,1,10,4,n,Resistor"});
  // Only the 9 x 6 box from the anchor is compared, so the stamp must match a replay cell for cell
  // across the whole symbol.
  EXPECT_EQ(gridText(doc.grid(), 10, 4, 18, 9),
            gridText(replayed(doc.commands()).grid(), 10, 4, 18, 9));
  EXPECT_EQ(gridText(doc.grid(), 10, 4, 18, 4), "1(-[==]-.");
  EXPECT_EQ(doc.grid().at(18, 9), 'x');
  EXPECT_EQ(editor.tool(), Tool::Symbol) << "the tool stays after a stamp";

  // Mirrored by the "s" key, the next stamp records the letter s.
  editor.chooseSymbolFromList(1);
  editor.keyPress('s', KeyFocus::Elsewhere);
  press(30, 20);
  // List index 1 is symbol number 2, and the 's' key turned mirroring on, so the command carries s
  // where the first stamp had n.
  EXPECT_EQ(doc.commands().back(), "comp:2,1,30,20,s,Diode");
  // Mirrored, the four-cell diode block is read backwards with its arrow turned. It lands at the
  // right end of the nine-column span, on columns 35 to 38.
  EXPECT_EQ(gridText(doc.grid(), 30, 20, 38, 20), ".....-|<-");
}

TEST_F(EditorTest, RightPressRotatesTheSymbolUnderTheMouseAtOnce) {
  moveTo(5, 5);
  // Each right press advances the orientation by one and wraps from 4 back to 1. The first cell of
  // every block holds its own orientation digit, so that cell shows which block is drawn.
  const char expected[] = {'2', '3', '4', '1'};
  for (const char first : expected) {
    press(5, 5, MouseButton::Right);
    EXPECT_EQ(doc.screen.cell(5, 5).ch, first);
    EXPECT_EQ(editor.currentSymbol().orientation, first - '0');
  }
  // After four presses the orientation is back at 1, which the status panel shows as 0.
  EXPECT_EQ(doc.status.panelText(StatusPanel::Orientation), "Ausrichtung:0");
  EXPECT_TRUE(doc.commands().empty());
  // Rotation changes only the preview: nothing is recorded or written to the grid.
  EXPECT_EQ(doc.grid(), Grid{});
  // The earlier orientations left nothing behind on the screen.
  EXPECT_EQ(screenText(doc.screen, 5, 5, 13, 10),
            "1(-[==]-.\n.........\n.........\n.........\n.........\n........x");
}

TEST_F(EditorTest, TwoPressesWithALineOrRectangleToolRecordOneCommand) {
  struct Case {
    std::function<void(Editor&)> select;
    std::string command;
  };
  // The first field is the end mark as a character code ('o' = 111, '+' = 43, the quote = 39),
  // with 0 for the plain line. The other tools record their own fixed first field.
  const Case cases[] = {
      {[](Editor& e) { e.selectStraightLineTool(0); }, "line:0,2,3,10,3"},
      {[](Editor& e) { e.selectStraightLineTool('o'); }, "line:111,2,3,10,3"},
      {[](Editor& e) { e.selectStraightLineTool('+'); }, "line:43,2,3,10,3"},
      {[](Editor& e) { e.selectStraightLineTool('\''); }, "line:39,2,3,10,3"},
      {[](Editor& e) { e.selectMagLineTool(); }, "MagL:1,2,3,10,3"},
      {[](Editor& e) { e.selectDirectionLineTool(); }, "DirL:0,2,3,10,3"},
      {[](Editor& e) { e.selectRectangleTool(); }, "rect:0,2,3,10,3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Each case starts from a fresh list whose text lies on row 3 under the line, so the
    // grid-versus-replay check also covers drawing over existing cells.
    doc.replace({"text:under,0,3"}, Step::Reset);
    editor.redraw();
    c.select(editor);
    press(2, 3);
    moveTo(6, 3);
    // The move only previews; the one command so far is the text.
    EXPECT_EQ(doc.commands().size(), 1u);
    press(10, 3);
    ASSERT_EQ(doc.commands().size(), 2u);
    EXPECT_EQ(doc.commands().back(), c.command);
    // The press drew into the grid exactly what replaying its command draws.
    EXPECT_EQ(doc.grid(), replayed(doc.commands()).grid());
    // The tool waits for a new first point: one more press records nothing.
    press(12, 5);
    EXPECT_EQ(doc.commands().size(), 2u);
  }
}

TEST_F(EditorTest, RectangleFromTheOrigin) {
  editor.selectRectangleTool();
  press(0, 0);
  press(6, 2);
  EXPECT_EQ(doc.commands(), CommandList{"rect:0,0,0,6,2"});
  // The top corners are '.', the bottom corners a quote, the sides '-' and '|', and the inside
  // stays blank.
  EXPECT_EQ(gridText(doc.grid(), 0, 0, 6, 2), ".-----.\n|.....|\n'-----'");
}

TEST_F(EditorTest, RightPressCancelsALineAndTakesItsPreviewAway) {
  editor.selectStraightLineTool(0);
  press(2, 3);
  moveTo(10, 3);
  EXPECT_EQ(screenText(doc.screen, 2, 3, 10, 3), "---------");
  EXPECT_EQ(doc.grid(), Grid{});

  press(10, 3, MouseButton::Right);
  // The cancel takes the rubber band off the screen without recording anything.
  EXPECT_EQ(cellsUnlikeGrid(doc), 0);
  EXPECT_TRUE(doc.commands().empty());

  // The next left press starts a new line.
  press(10, 3);
  // After the cancel, this left press is again a first point rather than a second one.
  EXPECT_TRUE(doc.commands().empty());
  press(10, 8);
  EXPECT_EQ(doc.commands(), CommandList{"line:0,10,3,10,8"});
}

TEST_F(EditorTest, RightPressOnTheRectangleToolReplaysAndWaitsAgain) {
  // The line's end mark is not a number, so each replay of this list reports one message. That
  // message is how the test sees that the right press replayed.
  doc.replace({"line:x,1,1,2,2"}, Step::Reset);
  editor.selectRectangleTool();
  press(1, 1);
  moveTo(8, 6);
  EXPECT_NE(cellsUnlikeGrid(doc), 0);
  press(8, 6, MouseButton::Right);
  EXPECT_EQ(cellsUnlikeGrid(doc), 0) << "the replay takes the rubber band away";
  EXPECT_EQ(host.messages.size(), 1u) << "the replay's message is shown";
  press(3, 3);
  press(5, 5);
  // The first corner at (1, 1) was dropped by the right press, so these two presses define a new
  // rectangle.
  EXPECT_EQ(doc.commands().back(), "rect:0,3,3,5,5");
}

TEST_F(EditorTest, RowAndColumnToolsShiftRecordAndShowColouredGuides) {
  struct Case {
    std::function<void(Editor&)> select;
    std::string command;
    std::function<void(Grid&)> shift;
    GuideLines guidesAtMouse;
  };
  using Axis = GuideLines::Axis;
  // Guides at the mouse cell (11, 9) follow the tool's axis: row tools show row 9 and column tools
  // column 11, green for inserting and red for deleting.
  const Case cases[] = {
      {[](Editor& e) { e.selectInsertRowTool(); },
       "IROW:4",
       [](Grid& g) { g.insertRow(4); },
       {Axis::Row, 9, Ink::Green}},
      {[](Editor& e) { e.selectDeleteRowTool(); },
       "DROW:4",
       [](Grid& g) { g.deleteRow(4); },
       {Axis::Row, 9, Ink::Red}},
      {[](Editor& e) { e.selectInsertColumnTool(); },
       "ICOL:6",
       [](Grid& g) { g.insertColumn(6); },
       {Axis::Column, 11, Ink::Green}},
      {[](Editor& e) { e.selectDeleteColumnTool(); },
       "DCOL:6",
       [](Grid& g) { g.deleteColumn(6); },
       {Axis::Column, 11, Ink::Red}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    doc.replace({"text:ABCDEFGHIJ,0,3", "text:abcdefghij,0,4", "text:0123456789,0,5"}, Step::Reset);
    editor.redraw();
    c.select(editor);
    moveTo(11, 9);
    ASSERT_TRUE(doc.screen.guides().has_value());
    EXPECT_EQ(*doc.screen.guides(), c.guidesAtMouse);
    // The widget repaints the cells both lines run through.
    const CellRect dirty = doc.screen.takeDirty();
    const int index = c.guidesAtMouse.index;
    if (c.guidesAtMouse.axis == Axis::Row) {
      EXPECT_TRUE(dirty.top <= index && dirty.bottom >= index + 1 && dirty.left == 0);
    } else {
      EXPECT_TRUE(dirty.left <= index && dirty.right >= index + 1 && dirty.top == 0);
    }

    Grid expected = doc.grid();
    // The press at (6, 4) acts on row 4 for row tools and on column 6 for column tools. The grid
    // must then equal the current grid shifted directly by that Grid method.
    c.shift(expected);
    press(6, 4);
    EXPECT_EQ(doc.commands().back(), c.command);
    EXPECT_EQ(doc.grid(), expected);
    EXPECT_EQ(cellsUnlikeGrid(doc), 0);
    // The guides follow to the pressed row or column at once.
    GuideLines atPress = c.guidesAtMouse;
    atPress.index = atPress.axis == Axis::Row ? 4 : 6;
    EXPECT_EQ(doc.screen.guides(), atPress);

    // Leaving the surface removes the guides altogether.
    editor.mouseLeftSurface();
    EXPECT_FALSE(doc.screen.guides().has_value());
  }
}

TEST_F(EditorTest, PressesInTheMarginBesideTheDrawing) {
  // The surface is 72 * 7 + 2 pixels wide: its last two pixels give column 72.
  const int marginX = 72 * 7;
  editor.mouseMove(marginX, 20);
  // The status stays at its initial x:0 instead of showing column 72.
  EXPECT_EQ(doc.status.panelText(StatusPanel::Column), "x:0")
      << "the status never shows the margin's column";

  editor.mouseDown(MouseButton::Left, marginX, 20);
  EXPECT_FALSE(editor.hasUnsavedChanges()) << "a press that draws nothing loses nothing";
  EXPECT_TRUE(doc.commands().empty());
  EXPECT_EQ(doc.grid(), Grid{});

  // A row tool pressed below the last active row leaves the hidden rows of the grid alone.
  doc.typeCell(0, 36, 'H');
  editor.selectInsertRowTool();
  // Pixel row 469 is 36 * 13 + 1, so the press falls in row 36, outside the area, and the insert
  // tool records nothing.
  editor.mouseDown(MouseButton::Left, 10, 36 * 13 + 1);
  EXPECT_TRUE(doc.commands().empty());
  EXPECT_EQ(doc.grid().at(0, 36), 'H');
  editor.selectDeleteColumnTool();
  // Column 72 is outside the area, so the delete-column tool records nothing either.
  editor.mouseDown(MouseButton::Left, marginX, 10);
  EXPECT_TRUE(doc.commands().empty());

  // Line ends in the margin are recorded as pressed; the replay clips them the same way.
  editor.selectStraightLineTool(0);
  // Pixel 39 is 3 * 13, the top pixel of row 3, so this first point is cell (72, 3).
  editor.mouseDown(MouseButton::Left, marginX, 3 * 13);
  press(60, 3);
  EXPECT_EQ(doc.commands(), CommandList{"line:0,72,3,60,3"});
  // Only columns 0 to 71 are compared, because the recorded end at column 72 lies outside the
  // area.
  EXPECT_EQ(gridText(doc.grid(), 0, 3, 71, 3),
            gridText(replayed(doc.commands()).grid(), 0, 3, 71, 3));
}

TEST_F(EditorTest, PreviewsDrawOnlyOnTheScreenAndTheNextMoveTakesThemAway) {
  struct Case {
    const char* name;
    std::function<void(EditorTest&)> setUp;
    std::function<void(Document&, Cell)> drawAt;  // the preview alone, at a cell
  };
  const Case cases[] = {
      {"symbol", [](EditorTest&) {},
       [](Document& d, Cell c) {
         // A preview canvas with Write::No writes to the screen only, never to the grid. block(1,
         // 1) is symbol 1 in orientation 1, the entry the loop chose.
         Canvas canvas = d.previewCanvas();
         CurrentSymbol symbol;
         symbol.block = d.symbols().block(1, 1);
         stampCurrentSymbol(canvas, symbol, c.column, c.row, Write::No);
       }},
      {"straight line",
       [](EditorTest& t) {
         t.editor.selectStraightLineTool('+');
         t.press(2, 3);
       },
       [](Document& d, Cell c) {
         Canvas canvas = d.previewCanvas();
         DrawStraightLine(canvas, 2, 3, c.column, c.row, '+', Write::No);
       }},
      {"MagLine",
       [](EditorTest& t) {
         t.editor.selectMagLineTool();
         t.press(2, 3);
       },
       [](Document& d, Cell c) {
         Canvas canvas = d.previewCanvas();
         DrawMagLine(canvas, d.magLines(), 2, 3, c.column, c.row, Write::No);
       }},
      {"direction line",
       [](EditorTest& t) {
         t.editor.selectDirectionLineTool();
         t.press(2, 3);
       },
       [](Document& d, Cell c) {
         Canvas canvas = d.previewCanvas();
         DrawDirectionLine(canvas, 2, 3, c.column, c.row, Write::No);
       }},
      {"rectangle",
       [](EditorTest& t) {
         t.editor.selectRectangleTool();
         t.press(2, 3);
       },
       [](Document& d, Cell c) {
         Canvas canvas = d.previewCanvas();
         DrawRectangle(canvas, 2, 3, c.column, c.row, Write::No);
       }},
      {"paste",
       [](EditorTest& t) {
         t.editor.startPasteMode({"AB C", "", "D"});
       },
       [](Document& d, Cell c) {
         // The paste preview reads the grid, so the buffer's blanks leave the drawing showing
         // through.
         drawPasteBufferPreview(d.screen, d.grid(), {"AB C", "", "D"}, c.column, c.row);
       }},
  };
  // The moves go right and down, then back up and left, then far up, then down again. A stale
  // preview left by any earlier move would therefore differ from the expected screen.
  const Cell moves[] = {{14, 9}, {6, 5}, {30, 2}, {6, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.replace({"text:HELLO WORLD,0,5", "line:0,8,0,8,20"}, Step::Reset);
    editor.redraw();
    // A previous case may have left another tool active; choosing the first entry again puts the
    // symbol tool back before setUp.
    editor.chooseSymbolFromList(0);
    c.setUp(*this);
    const Grid before = doc.grid();
    for (const Cell move : moves) {
      moveTo(move.column, move.row);
      EXPECT_EQ(doc.grid(), before);
      // The expected screen is built from scratch: a replay, a full repaint of its grid, then the
      // single preview at the current cell.
      Document expected = replayed(doc.commands());
      expected.screen.fullRepaint(expected.grid());
      c.drawAt(expected, move);
      EXPECT_EQ(screenText(doc.screen, 0, 0, 71, 35), screenText(expected.screen, 0, 0, 71, 35))
          << "after the move to " << move.column << "," << move.row;
    }
  }
}

TEST_F(EditorTest, MovesOutsideTheActiveAreaAndRepeatedCellsChangeNothing) {
  moveTo(5, 5);
  // Taking the dirty rectangle first means any repaint caused by the second move would show up in
  // dirty().
  doc.screen.takeDirty();
  moveTo(5, 5);
  EXPECT_TRUE(doc.screen.dirty().empty()) << "a move within the same cell draws nothing";

  // Pixel 504 is column 72 and pixel 468 is row 36, both just past the active area, so neither
  // move changes the preview cell, the status or the screen.
  editor.mouseMove(72 * 7, 20);
  editor.mouseMove(20, 36 * 13);
  EXPECT_EQ(editor.previewCell(), (Cell{5, 5}));
  EXPECT_EQ(doc.status.panelText(StatusPanel::Column), "x:5");
  EXPECT_EQ(doc.status.panelText(StatusPanel::Row), "y:5");
  EXPECT_TRUE(doc.screen.dirty().empty());
}

TEST_F(EditorTest, PasteModeDropsACopyAtEveryPressAndStays) {
  // The bar, code 124, sits at (6, 2), under the blank between A and B at the first drop.
  doc.replace({"char:124,6,2"}, Step::Reset);
  editor.redraw();
  // The CR LF line ends give three buffer rows: "A B", an empty row, and "C".
  host.clipboard = "A B\r\n\r\nC\r\n";
  editor.pasteFromClipboard();
  EXPECT_EQ(editor.tool(), Tool::Paste);

  moveTo(5, 2);
  EXPECT_EQ(screenText(doc.screen, 5, 2, 7, 4), "A|B\n...\nC..");
  press(5, 2);
  EXPECT_EQ(gridText(doc.grid(), 5, 2, 7, 4), "A|B\n...\nC..") << "blanks are transparent";
  press(20, 10);
  EXPECT_EQ(gridText(doc.grid(), 20, 10, 22, 12), "A.B\n...\nC..");
  // Each drop records one text command per run of non-blank characters. The inner blank and the
  // empty row record nothing, so the bar under the blank survives a replay.
  EXPECT_EQ(doc.commands(), (CommandList{"char:124,6,2", "text:A,5,2", "text:B,7,2", "text:C,5,4",
                                         "text:A,20,10", "text:B,22,10", "text:C,20,12"}));
  EXPECT_EQ(editor.tool(), Tool::Paste);

  // Replayed, the drawing is what the drops showed: the bar stays under the blank.
  const Grid dropped = doc.grid();
  // Redrawing replays the list from scratch; the grid must equal what the drops left.
  editor.redraw();
  EXPECT_EQ(doc.grid(), dropped);
}

TEST_F(EditorTest, TheMiddleButtonChangesNothing) {
  editor.selectStraightLineTool(0);
  press(2, 3);
  moveTo(9, 3);
  // A copy of the screen taken before the middle press, for comparing the whole area afterwards.
  const Screen screen = doc.screen;
  press(9, 3, MouseButton::Middle);
  EXPECT_FALSE(editor.hasUnsavedChanges());
  EXPECT_TRUE(doc.commands().empty());
  EXPECT_EQ(doc.grid(), Grid{});
  EXPECT_EQ(screenText(doc.screen, 0, 0, 71, 35), screenText(screen, 0, 0, 71, 35));
  press(9, 3);
  EXPECT_EQ(doc.commands(), CommandList{"line:0,2,3,9,3"}) << "the first point is kept";
}

TEST_F(EditorTest, KeysRotateAndMirrorWithoutTouchingTheToolState) {
  editor.selectStraightLineTool(0);
  press(2, 3);
  // 'r' advances the orientation from 1 to 2 without dropping the line's first point.
  editor.keyPress('r', KeyFocus::Elsewhere);
  EXPECT_EQ(editor.currentSymbol().orientation, 2);
  EXPECT_EQ(editor.tool(), Tool::StraightLine);
  press(2, 9);
  EXPECT_EQ(doc.commands(), CommandList{"line:0,2,3,2,9"}) << "the first point survives a rotation";

  // None of R, S, M or x changes the symbol, and r and m are ignored while the text edit has the
  // focus; only m with the focus elsewhere mirrors.
  for (const std::uint8_t key : {'R', 'S', 'M', 'x'}) editor.keyPress(key, KeyFocus::Elsewhere);
  editor.keyPress('r', KeyFocus::TextEdit);
  editor.keyPress('m', KeyFocus::TextEdit);
  EXPECT_EQ(editor.currentSymbol().orientation, 2);
  EXPECT_FALSE(editor.currentSymbol().isMirrored);
  editor.keyPress('m', KeyFocus::Elsewhere);
  EXPECT_TRUE(editor.currentSymbol().isMirrored);
}

TEST_F(EditorTest, KeyPressesShowTheChangedSymbolAtOnce) {
  moveTo(4, 4);
  editor.keyPress('r', KeyFocus::Elsewhere);
  // Orientation 2 is the vertical three-row block, drawn down column 4.
  EXPECT_EQ(screenText(doc.screen, 4, 4, 12, 6), "2........\n|........\n#........");
  editor.keyPress('r', KeyFocus::Elsewhere);
  editor.keyPress('s', KeyFocus::Elsewhere);
  // Two rotations reach orientation 3 and 's' mirrors it: the row is read backwards and ends on
  // column 12, the last column of the nine-column span.
  EXPECT_EQ(screenText(doc.screen, 4, 4, 12, 4), ".(-]==[-3");
}

TEST_F(EditorTest, DeleteAndLeavingTheSurfaceEraseThePreview) {
  moveTo(7, 7);
  EXPECT_NE(cellsUnlikeGrid(doc), 0);
  // Delete switches to the move/delete tool, which takes the symbol preview off the screen.
  EXPECT_FALSE(editor.keyDown(Key::Delete));
  EXPECT_EQ(cellsUnlikeGrid(doc), 0);

  editor.selectRectangleTool();
  press(1, 1);
  moveTo(9, 6);
  EXPECT_NE(cellsUnlikeGrid(doc), 0);
  // Leaving the surface erases the rubber band but keeps the first corner.
  editor.mouseLeftSurface();
  EXPECT_EQ(cellsUnlikeGrid(doc), 0);
  press(4, 4);
  EXPECT_EQ(doc.commands(), CommandList{"rect:0,1,1,4,4"}) << "leaving keeps the first corner";
}

TEST_F(EditorTest, ToolSelectionTellsTheHostAndKeepsTheOrientation) {
  // Only the tool selection and the list choice count as tool changes; the two rotations and the
  // mirror do not.
  const int before = host.toolChanges;
  editor.selectStraightLineTool('+');
  EXPECT_EQ(editor.endMark(), '+');
  EXPECT_EQ(editor.tool(), Tool::StraightLine);
  editor.rotateSymbol();
  editor.rotateSymbol();
  editor.mirrorSymbol();
  editor.chooseSymbolFromList(1);
  EXPECT_EQ(host.toolChanges, before + 2);
  EXPECT_EQ(editor.symbolListIndex(), 1);
  // Two rotations from 1 give 3. Choosing another entry keeps that orientation but clears the
  // mirroring.
  EXPECT_EQ(editor.currentSymbol().orientation, 3);
  EXPECT_FALSE(editor.currentSymbol().isMirrored);
  EXPECT_EQ(doc.status.panelText(StatusPanel::Mirror), "");

  // An entry without a symbol keeps the current one.
  editor.chooseSymbolFromList(5);
  EXPECT_EQ(editor.currentSymbol().number, 2);
  EXPECT_EQ(editor.tool(), Tool::Symbol);
}

TEST_F(EditorTest, ClearDrawingAsksAndOnYesEmptiesEverything) {
  doc.replace({"text:abc,1,1"}, Step::Reset);
  editor.redraw();
  // Cell (150, 60) lies outside the 72 x 36 area. The cleared grid must still equal an empty Grid,
  // so the clear must empty this cell too.
  doc.typeCell(150, 60, 'Z');  // outside the active area
  editor.clearDrawing();
  // The scripted host answers No when no answer is queued, so this first call must leave the list
  // and the grid alone.
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0].text, "Wirklich ALLES löschen?\rDelete ALL?");
  EXPECT_EQ(host.questions[0].caption, "Vorsicht!");
  EXPECT_EQ(host.questions[0].icon, MessageIcon::Stop);
  EXPECT_EQ(doc.commands().size(), 1u);
  EXPECT_EQ(doc.grid().at(1, 1), 'a');

  host.answers = {Answer::Yes};
  editor.clearDrawing();
  EXPECT_TRUE(doc.commands().empty());
  EXPECT_EQ(doc.grid(), Grid{});
  EXPECT_EQ(cellsUnlikeGrid(doc), 0);
}

TEST_F(EditorTest, UndoAndRedrawReplayAndShowTheirMessages) {
  // With the symbol tool each press stamps a resistor; undo drops the later one.
  press(3, 3);
  press(20, 3);
  editor.undo();
  EXPECT_EQ(doc.commands(), CommandList{"comp:1,1,3,3,n,Resistor"});
  EXPECT_EQ(doc.grid(), replayed(doc.commands()).grid());

  CommandList withBadLine = doc.commands();
  withBadLine.push_back("line:x,1,1,2,2");
  // The appended line has a non-numeric end mark, so the redraw's replay shows exactly one
  // message.
  doc.replace(std::move(withBadLine));
  editor.redraw();
  EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(EditorTest, OpeningACircuitReplacesTheListAndBringsThePreviewUpToDate) {
  press(3, 3);
  ASSERT_TRUE(editor.hasUnsavedChanges());
  // Opening a circuit replaces the whole list and clears the unsaved flag.
  editor.openCircuit(CommandList{"text:opened,0,20"});
  EXPECT_FALSE(editor.hasUnsavedChanges());
  EXPECT_EQ(doc.commands(), CommandList{"text:opened,0,20"});
  EXPECT_EQ(gridText(doc.grid(), 0, 20, 5, 20), "opened");
  EXPECT_EQ(doc.grid().at(3, 3), 0);
  // Pixel (10, 10) is cell (1, 0): the status shows it and the symbol is previewed there.
  EXPECT_EQ(doc.status.panelText(StatusPanel::Column), "x:1");
  EXPECT_EQ(doc.status.panelText(StatusPanel::Row), "y:0");
  EXPECT_EQ(doc.screen.cell(1, 0).ch, '1');

  // A cancelled dialog keeps the list and still redraws from it.
  press(9, 9);
  // No file was chosen, so the list, including the stamp from the press at (9, 9), stays and the
  // changes remain unsaved.
  editor.openCircuit(std::nullopt);
  EXPECT_EQ(doc.commands().size(), 2u);
  EXPECT_TRUE(editor.hasUnsavedChanges());
}

TEST_F(EditorTest, OpeningAsciiDropsTheLinesAtTheOriginOfAnEmptiedDrawing) {
  press(3, 3);
  // Each non-empty line becomes one text command on its row, starting at its first non-blank
  // column. The empty line records nothing, and the resistor from the earlier press is gone.
  editor.openAscii({"AB", "", "  C"});
  EXPECT_EQ(doc.commands(), (CommandList{"text:AB,0,0", "text:C,2,2"}));
  EXPECT_EQ(gridText(doc.grid(), 0, 0, 3, 3), "AB..\n....\n..C.\n....");
  EXPECT_EQ(editor.tool(), Tool::Symbol);
  EXPECT_TRUE(editor.hasUnsavedChanges()) << "a text file is no circuit file";
  EXPECT_EQ(cellsUnlikeGrid(doc), 0);
}

TEST_F(EditorTest, CopyAndPasteBringTheDrawingBackWithTheTrailer) {
  doc.replace({"text:X,3,1"}, Step::Reset);
  editor.redraw();
  editor.copyDrawingToClipboard();
  // The copy ends every row with CR LF and cuts it after its last character. The blank row 0 stays
  // as an empty line, the blank rows below are dropped, and the trailer line is appended.
  EXPECT_EQ(host.clipboard, "\r\n   X\r\n" + trailerLine() + "\r\n");
  editor.pasteFromClipboard();
  // Pasting the copy back gives one buffer row per clipboard line, the trailer line included.
  EXPECT_EQ(editor.pasteBuffer(), (PasteBuffer{"", "   X", trailerLine()}));
}

TEST_F(EditorTest, ASizeChangeShowsTheCellsOfTheNewArea) {
  // Size 4 is large enough for a line on row 60 from column 150 to 190.
  editor.setActiveSize(SizeChoice::Size4);
  editor.selectStraightLineTool(0);
  press(150, 60);
  press(190, 60);
  editor.setActiveSize(SizeChoice::Size1);
  EXPECT_EQ(doc.grid().at(160, 60), '-') << "cells outside the area stay";
  // Back at size 1, the surface is 72 x 36 cells plus two pixels in each direction.
  EXPECT_EQ(editor.surfaceWidth(), 72 * 7 + 2);
  EXPECT_EQ(editor.surfaceHeight(), 36 * 13 + 2);
  editor.setActiveSize(SizeChoice::Size3);
  EXPECT_EQ(doc.grid().columns(), 100);
  EXPECT_EQ(doc.grid().rows(), 49);
  editor.setActiveSize(SizeChoice::Size4);
  // Growing the area again shows the line that stayed in the grid while it lay outside the smaller
  // area.
  EXPECT_EQ(doc.screen.cell(160, 60).ch, '-');
}

}  // namespace
}  // namespace ombrex
