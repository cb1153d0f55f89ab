// Undo and redo of whole user actions, through the one change path.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "base/file_io.h"
#include "editor_fixture.h"
#include "import/asc_fit.h"
#include "import/asc_import.h"
#include "lines/magline_editor_model.h"
#include "symbols/symbol_editor_model.h"

namespace ombrex {
namespace {

using namespace testing_support;

struct State {
  CommandList commands;
  Grid grid;
};

class UndoTest : public EditorTest {
 public:
  UndoTest() {
    editor.openCircuit(CommandList{"comp:1,1,20,10,n,Resistor", "text:AB,1,1", "text:CD,1,2",
                                   "line:0,2,20,30,20", "rect:0,40,3,50,8"});
  }
  State state() const { return {doc.commands(), doc.grid()}; }
  // The list, the grid (equal to a replay of the list, however undo got there) and the screen.
  void expectState(const State& expected, const std::string& what) {
    EXPECT_EQ(doc.commands(), expected.commands) << what;
    EXPECT_EQ(doc.grid(), expected.grid) << what;
    EXPECT_EQ(doc.grid(), replayedHere()) << what;
    EXPECT_EQ(cellsUnlikeGrid(doc), 0) << what;
  }
  // A full replay of the list with the document's tables and size.
  Grid replayedHere() const {
    Document copy;
    copy.setActiveSize(doc.grid().columns(), doc.grid().rows());
    copy.setSymbols(doc.symbols());
    copy.setMagLines(doc.magLines());
    copy.replace(doc.commands(), Step::Reset);
    copy.replay();
    return copy.grid();
  }
  void select(Cell a, Cell b, SelectionAction action, std::optional<Cell> target = {}) {
    editor.selectSelectionTool();
    host.selectionAction = action;
    press(a.column, a.row);
    moveTo(b.column, b.row);
    press(b.column, b.row);
    if (target) {
      moveTo(target->column, target->row);
      press(target->column, target->row);
    }
  }
};

struct Action {
  const char* name;
  std::function<void(UndoTest&)> run;
};

std::filesystem::path ascFile() {
  const auto path = std::filesystem::temp_directory_path() / "ombrex-undo-test.asc";
  writeFileAtomically(path,
                      "Version 4\nSHEET 1 880 680\nWIRE 16 16 160 16\nTEXT 16 64 Left 2 ;hi\n");
  return path;
}

const Action kActions[] = {
    {"stamp", [](UndoTest& t) { t.press(3, 20); }},
    {"line",
     [](UndoTest& t) {
       t.editor.selectStraightLineTool('o');
       t.press(2, 25);
       t.press(12, 25);
     }},
    {"rectangle",
     [](UndoTest& t) {
       t.editor.selectRectangleTool();
       t.press(2, 26);
       t.press(8, 30);
     }},
    {"MagLine",
     [](UndoTest& t) {
       t.editor.selectMagLineTool();
       t.press(10, 26);
       t.press(18, 31);
     }},
    {"direction line",
     [](UndoTest& t) {
       t.editor.selectDirectionLineTool();
       t.press(20, 26);
       t.press(31, 29);
     }},
    {"text flush",
     [](UndoTest& t) {
       t.editor.selectEditorMode();
       t.press(5, 32);
       for (const char ch : std::string("R1 4k7")) t.editor.keyPress(ch, KeyFocus::Elsewhere);
       t.editor.selectRectangleTool();
     }},
    {"character",
     [](UndoTest& t) {
       t.editor.selectCharacterTool('+');
       t.press(1, 1);
     }},
    {"paste drop",
     [](UndoTest& t) {
       t.host.clipboard = "X Y\r\n\r\nZZ";
       t.editor.pasteFromClipboard();
       t.press(0, 1);
     }},
    {"selection move",
     [](UndoTest& t) {
       t.select({0, 0}, {4, 3}, SelectionAction::Move, Cell{10, 30});
     }},
    {"selection copy",
     [](UndoTest& t) {
       t.select({0, 0}, {4, 3}, SelectionAction::Copy, Cell{10, 30});
     }},
    {"selection delete",
     [](UndoTest& t) {
       t.select({19, 9}, {41, 21}, SelectionAction::Delete);
     }},
    {"pick and place",
     [](UndoTest& t) {
       t.editor.selectMoveDeleteTool();
       t.press(20, 10);
       t.press(30, 25);
     }},
    {"pick then another tool",
     [](UndoTest& t) {
       t.editor.selectMoveDeleteTool();
       t.press(1, 1);
       t.editor.selectRectangleTool();
     }},
    {"row insert",
     [](UndoTest& t) {
       t.editor.selectInsertRowTool();
       t.press(5, 2);
     }},
    {"row delete",
     [](UndoTest& t) {
       t.editor.selectDeleteRowTool();
       t.press(5, 1);
     }},
    {"column insert",
     [](UndoTest& t) {
       t.editor.selectInsertColumnTool();
       t.press(1, 5);
     }},
    {"column delete",
     [](UndoTest& t) {
       t.editor.selectDeleteColumnTool();
       t.press(2, 5);
     }},
    {"hand edit",
     [](UndoTest& t) {
       CommandList edited = t.doc.commands();
       if (edited.size() > 3) edited.erase(3);
       edited.insert(0, "text:edited,1,1");
       t.editor.applyHandEdit(edited);
     }},
    {"LTspice import", [](UndoTest& t) { importAscFile(t.doc, ascFile()); }},
    {"ASCII open",
     [](UndoTest& t) {
       t.editor.openAscii({"opened", "  as text"});
     }},
    {"clear drawing",
     [](UndoTest& t) {
       t.host.answers = {Answer::Yes};
       t.editor.clearDrawing();
     }},
};

TEST_F(UndoTest, EveryActionUndoesAndRedoesWhole) {
  for (const Action& action : kActions) {
    SCOPED_TRACE(action.name);
    editor.openCircuit(CommandList{"comp:1,1,20,10,n,Resistor", "text:AB,1,1", "text:CD,1,2",
                                   "line:0,2,20,30,20", "rect:0,40,3,50,8"});
    editor.chooseSymbolFromList(0);
    const State before = state();
    action.run(*this);
    const State after = state();
    ASSERT_NE(after.commands, before.commands) << action.name << " changed nothing";
    // Opening text and clearing part the drawing from the opened file: an emptied drawing has
    // nothing to lose, and the opened list brought back by undo is unsaved.
    const std::string_view name = action.name;
    const bool leavesTheFile = name == "ASCII open" || name == "clear drawing";
    EXPECT_EQ(editor.hasUnsavedChanges(), name != "clear drawing");

    editor.undo();
    expectState(before, std::string(action.name) + " undone");
    EXPECT_EQ(editor.hasUnsavedChanges(), leavesTheFile) << "back at the opened list";
    editor.redo();
    expectState(after, std::string(action.name) + " redone");
    editor.undo();
    expectState(before, std::string(action.name) + " undone again");
  }
}

TEST_F(UndoTest, ANewActionAfterUndoDropsTheRedoBranch) {
  press(3, 20);
  const State one = state();
  press(3, 28);
  editor.undo();
  expectState(one, "second stamp undone");
  editor.selectCharacterTool('#');
  press(0, 0);
  const State other = state();
  editor.redo();
  expectState(other, "nothing left to redo");
}

TEST_F(UndoTest, WithoutHistoryUndoRemovesTheLastLineAsBefore) {
  // An opened circuit starts a new history; undo then takes its lines off one by one, and
  // redo brings each back.
  const CommandList opened = doc.commands();
  editor.undo();
  CommandList shorter = opened;
  shorter.pop_back();
  expectState({shorter, replayed(shorter).grid()}, "last line removed");
  editor.redo();
  expectState({opened, replayed(opened).grid()}, "line back");
}

TEST_F(UndoTest, KeptGridsGiveWayToAReplayWhenTheTablesOrTheSizeChange) {
  press(3, 20);
  press(12, 20);
  // The library changes: the symbol draws differently now, and undo must show that.
  doc.symbolsToEdit().symbol(1).blocks[0] = blockOf({"RRRR"});
  editor.undo();
  expectState({doc.commands(), replayedHere()}, "after a library change");
  EXPECT_EQ(gridText(doc.grid(), 20, 10, 23, 10), "RRRR");

  editor.setActiveSize(SizeChoice::Size4);
  editor.redo();
  expectState({doc.commands(), replayedHere()}, "after a size change");
}

TEST_F(UndoTest, TheScreenIsAlwaysTheReplayOfTheList) {
  // A random run of user actions, undos and redos: the drawing the user sees is the replay of
  // the list after every step.
  std::mt19937 random(1234);
  for (int step = 0; step < 300; ++step) {
    const auto& action = kActions[random() % std::size(kActions)];
    SCOPED_TRACE(std::to_string(step) + " " + action.name);
    switch (random() % 4) {
      case 0:
        editor.undo();
        break;
      case 1:
        editor.redo();
        break;
      default:
        // A tool change leaves the old tool's preview on the screen until it is repainted.
        editor.mouseLeftSurface();
        editor.chooseSymbolFromList(0);
        action.run(*this);
        break;
    }
    // Without the tool's preview and the red marks of a missed pick, which only the screen
    // shows.
    editor.mouseLeftSurface();
    ASSERT_EQ(doc.grid(), replayedHere());
    for (int c = 0; c < doc.grid().columns(); ++c) {
      for (int r = 0; r < doc.grid().rows(); ++r) {
        const ScreenCell shown = doc.screen.cell(c, r);
        if (shown.ink == Ink::Red) continue;
        ASSERT_EQ(shown, (ScreenCell{doc.grid().at(c, r), Ink::Normal})) << c << "," << r;
      }
    }
  }
}

// The symbol editor and the MagLine settings change the live tables behind the history's back,
// as the user does while a drawing is open.
struct TableEdit {
  const char* name;
  std::function<void(Document&)> run;
};

// A press on edit-area cell (column, row) of symbol `number`, then keys typed there.
void typeIntoSymbol(Document& doc, int number, int column, int row, const std::string& keys) {
  SymbolEditorModel model(doc.symbolsToEdit());
  std::vector<std::string> names;
  for (const Symbol& symbol : doc.symbols().symbols()) names.push_back(symbol.name);
  model.show(names);
  model.selectSymbol(number - 1);
  model.press(column * doc.metrics.width, row * doc.metrics.height, doc.metrics);
  for (const char ch : keys) model.keyPress(static_cast<std::uint8_t>(ch));
}

const TableEdit kTableEdits[] = {
    {"character typed into a symbol", [](Document& d) { typeIntoSymbol(d, 1, 0, 0, "Z"); }},
    {"cell emptied in the symbol editor",
     [](Document& d) {
       SymbolEditorModel model(d.symbolsToEdit());
       model.show({"Resistor", "Diode"});
       model.press(8 * d.metrics.width, 5 * d.metrics.height, d.metrics);
       model.keyDown(Key::Delete);
     }},
    {"library reloaded",
     [](Document& d) {
       SymbolTable reloaded = d.symbols();
       reloaded.symbol(1).blocks[0] = blockOf({"1(-/\\/\\-"});
       d.setSymbols(reloaded);
     }},
    {"MagLine start character",
     [](Document& d) { MagLineEditorModel(d.magLinesToEdit()).startCharEdited("#"); }},
};

TEST_F(UndoTest, UndoAndRedoShowTheReplayAfterTheTablesChanged) {
  const MagLineTable plusTable = parseMagLineTable("xxxxxxxxx0+\r\nxxxxxxxxx1+\r\n").table;
  for (const TableEdit& edit : kTableEdits) {
    SCOPED_TRACE(edit.name);
    doc.setSymbols(library());
    doc.setMagLines(plusTable);
    editor.openCircuit(CommandList{"comp:1,1,20,10,n,Resistor", "MagL:1,2,30,12,33"});
    editor.chooseSymbolFromList(0);
    press(3, 20);
    press(12, 20);
    const auto expectReplayed = [&](const std::string& what) {
      EXPECT_EQ(doc.grid(), replayedHere()) << what;
      EXPECT_EQ(cellsUnlikeGrid(doc), 0) << what;
    };

    edit.run(doc);
    ASSERT_NE(doc.grid(), replayedHere()) << "the edit changes the picture of the drawing";
    editor.undo();
    expectReplayed("undo right after the edit");
    editor.redo();
    expectReplayed("redo");

    // A stamp made after an edit, before any replay, sits on a grid that still shows the old
    // pictures. No step may keep that grid as the drawing of its list, not even when the old
    // tables come back (a reload that drops the unsaved edits).
    doc.setSymbols(library());
    doc.setMagLines(plusTable);
    editor.redraw();
    edit.run(doc);
    press(30, 20);
    doc.setSymbols(library());
    doc.setMagLines(plusTable);
    press(40, 20);
    editor.undo();
    expectReplayed("undo of the stamp after the reload");
    editor.undo();
    expectReplayed("undo of the stamp after the edit");
    editor.redo();
    expectReplayed("redo of the stamp after the edit");
    editor.redo();
    expectReplayed("redo of the stamp after the reload");
  }
}

TEST_F(UndoTest, TheScreenIsTheReplayAfterUndoWhileSymbolsAreEdited) {
  // A random run of actions, undos, redos and live table edits. An edit does not redraw the
  // drawing, but every undo and redo after it shows the replay of the list with the tables as
  // they are now.
  doc.setMagLines(parseMagLineTable("xxxxxxxxx0+\r\nxxxxxxxxx1+\r\n").table);
  std::mt19937 random(4321);
  for (int step = 0; step < 300; ++step) {
    SCOPED_TRACE(std::to_string(step));
    bool moved = true;
    switch (random() % 5) {
      case 0:
        editor.undo();
        break;
      case 1:
        moved = doc.history().canRedo();
        editor.redo();
        break;
      case 2: {
        const int column = static_cast<int>(random() % kEditColumns);
        const int row = static_cast<int>(random() % kEditRows);
        const char ch = static_cast<char>('A' + random() % 26);
        if (random() % 4 == 0) {
          MagLineEditorModel(doc.magLinesToEdit()).startCharEdited(std::string(1, ch));
        } else {
          typeIntoSymbol(doc, 1 + static_cast<int>(random() % 2), column, row, std::string(1, ch));
        }
        continue;
      }
      default: {
        const auto& action = kActions[random() % std::size(kActions)];
        editor.mouseLeftSurface();
        editor.chooseSymbolFromList(0);
        action.run(*this);
        continue;
      }
    }
    if (!moved) continue;
    editor.mouseLeftSurface();
    ASSERT_EQ(doc.grid(), replayedHere());
  }
}

TEST_F(UndoTest, AChangeBetweenAPickAndItsPlacementEndsThePick) {
  // Imports come from the menu or the symbol editor, not from the editor, while the picked item
  // waits in its tool.
  AscImporter importer;
  importer.importFile(doc, ascFile());  // the file the symbol editor's button imports again
  const Action changes[] = {
      {"LTspice import", [](UndoTest& t) { importAscFile(t.doc, ascFile()); }},
      {"fitted LTspice import",
       [](UndoTest& t) { importAscFittedFile(t.doc, ascFile(), parseAscFitData("", "")); }},
      {"re-import from the symbol editor",
       [&importer](UndoTest& t) { importer.reimportLastFile(t.doc); }},
      {"hand edit", [](UndoTest& t) { t.editor.applyHandEdit(CommandList{"text:typed,1,1"}); }},
  };
  for (const Action& change : changes) {
    SCOPED_TRACE(change.name);
    editor.openCircuit(CommandList{"comp:1,1,20,10,n,Resistor", "text:AB,1,1"});
    const CommandList picked{"text:AB,1,1"};
    editor.selectMoveDeleteTool();
    press(20, 10);
    ASSERT_EQ(doc.commands(), picked);
    change.run(*this);
    const State changed = state();
    press(30, 25);
    ASSERT_EQ(doc.commands().back(), "comp:1,1,30,25,n,Resistor");
    editor.undo();
    expectState(changed, "the placement alone is taken back");
    editor.undo();
    EXPECT_EQ(doc.commands(), picked) << "then the change";
  }
}

TEST_F(UndoTest, AnActionThatLeavesTheListAsItWasIsNoStep) {
  const CommandList opened = doc.commands();
  press(3, 20);
  // The last line picked and put back on its own cell.
  editor.selectMoveDeleteTool();
  press(3, 20);
  press(3, 20);
  ASSERT_EQ(doc.commands().back(), "comp:1,1,3,20,n,Resistor");
  editor.undo();
  expectState({opened, replayed(opened).grid()}, "the first undo takes the stamp back");
  editor.redo();
  EXPECT_EQ(doc.commands().back(), "comp:1,1,3,20,n,Resistor");
  EXPECT_FALSE(doc.history().canRedo());
}

TEST_F(UndoTest, HistoryKeepsTheLastThousandSteps) {
  editor.selectCharacterTool('+');
  for (int i = 0; i < 1005; ++i) press(i % 70, 30 + i % 5);
  int undone = 0;
  while (doc.history().canUndo()) {
    editor.undo();
    ++undone;
  }
  EXPECT_EQ(undone, 1000);
  EXPECT_EQ(doc.commands().size(), 5u + 5u);
  EXPECT_EQ(doc.grid(), replayed(doc.commands()).grid());
}

TEST_F(UndoTest, AppendingPastTheReplayLimitIsRefusedAndKeepsTheDrawing) {
  CommandList full(kMaxReplayLines - 1, "text:keep,1,1");
  editor.openCircuit(full);
  editor.selectCharacterTool('+');
  press(5, 5);
  ASSERT_EQ(doc.commands().size(), kMaxReplayLines);
  host.messages.clear();
  press(6, 5);
  EXPECT_EQ(doc.commands().size(), kMaxReplayLines) << "nothing is appended past the limit";
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("65536"), std::string::npos);
  EXPECT_EQ(gridText(doc.grid(), 1, 1, 4, 1), "keep") << "the drawing is not blanked";
  EXPECT_EQ(doc.grid().at(5, 5), '+');
}

}  // namespace
}  // namespace ombrex
