#include "symbols/symbol_editor_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "symbols/library_file.h"

namespace ombrex {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(OMBREX_FIXTURES) / "symbols";
constexpr CellMetrics kMetrics{7, 13};

std::vector<std::string> namesOf(const SymbolTable& table) {
  std::vector<std::string> names;
  for (const Symbol& symbol : table.symbols()) names.push_back(symbol.name);
  return names;
}

SymbolTable fixtureTable(const char* name) {
  const FileRead file = readFile(kFixtures / name);
  EXPECT_TRUE(file.ok) << file.error;
  return parseLibrary(file.bytes).table;
}

fs::path scratchFolder() {
  const fs::path folder =
      fs::temp_directory_path() / (std::string("ombrex-symedit-") +
                                   testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// A table of two empty symbols, shown in the editor with symbol 1 selected.
class SymbolEditorTest : public testing::Test {
 protected:
  void SetUp() override {
    Symbol a;
    a.name = "A";
    a.hasPickPointRecord = true;
    Symbol b = a;
    b.name = "B";
    table_.append(a);
    table_.append(b);
    model_.show(namesOf(table_));
  }
  // Presses the middle of edit-area cell (column, row).
  bool pressCell(int column, int row) {
    return model_.press(column * kMetrics.width + 3, row * kMetrics.height + 6, kMetrics);
  }
  void type(const std::string& text) {
    for (char ch : text) EXPECT_TRUE(model_.keyPress(static_cast<std::uint8_t>(ch)));
  }
  std::pair<int, int> cursor() const { return {model_.cursorColumn(), model_.cursorRow()}; }
  const Symbol& symbol(int number) const { return table_.symbol(number); }

  SymbolTable table_;
  SymbolEditorModel model_{table_};
};

TEST_F(SymbolEditorTest, TypedCharactersFillTheCellsAndWrapRowByRow) {
  ASSERT_TRUE(pressCell(7, 0));
  EXPECT_TRUE(model_.cellEditing());
  type("ABC");
  EXPECT_EQ(symbol(1).blocks[0].at(7, 0), 'A');
  EXPECT_EQ(symbol(1).blocks[0].at(8, 0), 'B');
  EXPECT_EQ(symbol(1).blocks[0].at(0, 1), 'C');
  EXPECT_EQ(cursor(), std::make_pair(1, 1));

  // Row 6 is row 0 of orientation 2; the last cell of the area wraps to the first.
  ASSERT_TRUE(pressCell(8, 5));
  type(
      "\xb5"
      "D");
  EXPECT_EQ(symbol(1).blocks[0].at(8, 5), 0xb5);
  EXPECT_EQ(symbol(1).blocks[1].at(0, 0), 'D');
  ASSERT_TRUE(pressCell(8, 23));
  type("E");
  EXPECT_EQ(symbol(1).blocks[3].at(8, 5), 'E');
  EXPECT_EQ(cursor(), std::make_pair(0, 0));
  EXPECT_EQ(model_.cell(8, 23), 'E');
  EXPECT_EQ(symbol(2).blocks[0], SymbolBlock{});  // the other symbol is untouched
}

TEST_F(SymbolEditorTest, KeysMoveTheCursorAndClearCells) {
  ASSERT_TRUE(pressCell(0, 0));
  type("abcdefghij");
  // Left in column 0 and Up in row 0 stay; Right in column 8 and Down in row 23 stay.
  ASSERT_TRUE(pressCell(0, 0));
  EXPECT_TRUE(model_.keyDown(CellKey::Left));
  EXPECT_TRUE(model_.keyDown(CellKey::Up));
  EXPECT_EQ(cursor(), std::make_pair(0, 0));
  ASSERT_TRUE(pressCell(8, 23));
  model_.keyDown(CellKey::Right);
  model_.keyDown(CellKey::Down);
  EXPECT_EQ(cursor(), std::make_pair(8, 23));
  model_.keyDown(CellKey::Up);
  model_.keyDown(CellKey::Left);
  EXPECT_EQ(cursor(), std::make_pair(7, 22));

  // Delete empties the cell and moves on.
  ASSERT_TRUE(pressCell(2, 0));
  EXPECT_TRUE(model_.keyDown(CellKey::Delete));
  EXPECT_EQ(model_.cell(2, 0), 0);
  EXPECT_EQ(model_.cell(3, 0), 'd');
  EXPECT_EQ(cursor(), std::make_pair(3, 0));
  // Backspace steps back over the row start and empties that cell.
  ASSERT_TRUE(pressCell(0, 1));
  EXPECT_TRUE(model_.keyDown(CellKey::Backspace));
  EXPECT_EQ(cursor(), std::make_pair(8, 0));
  EXPECT_EQ(model_.cell(8, 0), 0);
  EXPECT_EQ(model_.cell(0, 1), 'j');
  ASSERT_TRUE(pressCell(0, 0));
  model_.keyDown(CellKey::Backspace);
  EXPECT_EQ(cursor(), std::make_pair(8, 23));
  // Return goes to the start of the next row.
  ASSERT_TRUE(pressCell(4, 23));
  model_.keyDown(CellKey::Return);
  EXPECT_EQ(cursor(), std::make_pair(0, 0));

  // Control characters are consumed but never stored: no CR or LF can reach the file.
  ASSERT_TRUE(pressCell(5, 0));
  for (std::uint8_t ch : {'\r', '\n', '\t', '\x1b', '\x7f', '\0'}) EXPECT_TRUE(model_.keyPress(ch));
  EXPECT_EQ(model_.cell(5, 0), 'f');
  EXPECT_EQ(cursor(), std::make_pair(5, 0));

  // Escape ends cell editing: keys go to the controls again and change nothing.
  EXPECT_TRUE(model_.keyDown(CellKey::Escape));
  EXPECT_FALSE(model_.cellEditing());
  EXPECT_FALSE(model_.keyPress('Z'));
  EXPECT_FALSE(model_.keyDown(CellKey::Delete));
  EXPECT_EQ(model_.cell(5, 0), 'f');
}

TEST_F(SymbolEditorTest, PressesOutsideTheCellsChangeNothing) {
  ASSERT_TRUE(pressCell(3, 4));
  model_.endCellEditing();
  model_.setPickMode(PickMode::Normal);
  const SymbolTable before = table_;
  // The extra pixel column and row of the box, and points beyond it.
  for (auto [x, y] : {std::pair{9 * 7, 0}, {0, 24 * 13}, {9 * 7, 24 * 13}, {-1, 5}, {5, -1}}) {
    EXPECT_FALSE(model_.press(x, y, kMetrics)) << x << "," << y;
  }
  EXPECT_FALSE(model_.cellEditing());
  EXPECT_EQ(cursor(), std::make_pair(3, 4));
  EXPECT_EQ(table_, before);
  EXPECT_TRUE(model_.press(9 * 7 - 1, 24 * 13 - 1, kMetrics));
  EXPECT_EQ(cursor(), std::make_pair(8, 23));
}

TEST_F(SymbolEditorTest, PickPressesSetThePickPointOfTheOrientationWithItsSign) {
  model_.setPickMode(PickMode::Normal);
  ASSERT_TRUE(pressCell(3, 14));
  EXPECT_EQ(symbol(1).pickPoints[2], (PickPoint{3, 2, 0, 0}));
  EXPECT_EQ(model_.cell(3, 14), 0);  // a pick press stores no character
  EXPECT_EQ(model_.labels()[8].number, 3);
  EXPECT_EQ(model_.labels()[9].number, 2);

  // With the sign flag of L3x set the column is stored negated.
  model_.toggleSign(8);
  EXPECT_EQ(symbol(1).pickPoints[2].x, -3);
  ASSERT_TRUE(pressCell(4, 14));
  EXPECT_EQ(symbol(1).pickPoints[2], (PickPoint{-4, 2, 0, 0}));
  EXPECT_TRUE(model_.labels()[8].signFlag);

  // Mirrored mode sets mx and my; placing a pick point keeps the mode.
  model_.setPickMode(PickMode::Mirrored);
  ASSERT_TRUE(pressCell(7, 1));
  ASSERT_TRUE(pressCell(6, 5));
  EXPECT_EQ(symbol(1).pickPoints[0], (PickPoint{0, 0, 6, 5}));
  EXPECT_EQ(model_.pickMode(), PickMode::Mirrored);

  // Choosing a symbol ends pick mode and cell editing.
  model_.selectSymbol(1);
  EXPECT_EQ(model_.pickMode(), PickMode::None);
  EXPECT_FALSE(model_.cellEditing());
  ASSERT_TRUE(pressCell(1, 1));
  EXPECT_EQ(symbol(2).pickPoints[0], PickPoint{});
}

TEST_F(SymbolEditorTest, ALabelClickTogglesTheSignOfItsNumber) {
  table_.symbol(1).pickPoints[1] = {0, 0, 2, 4};
  model_.showPickPoints();
  EXPECT_EQ(model_.labelText(7), "y= 4");
  model_.toggleSign(7);  // L2my
  EXPECT_EQ(symbol(1).pickPoints[1].my, -4);
  EXPECT_EQ(model_.labelText(7), "y= -4");
  EXPECT_TRUE(model_.labels()[7].signFlag);
  model_.toggleSign(7);
  EXPECT_EQ(symbol(1).pickPoints[1].my, 4);
  EXPECT_FALSE(model_.labels()[7].signFlag);
  // A zero stays zero, its label clear.
  model_.toggleSign(4);
  EXPECT_EQ(symbol(1).pickPoints[1].x, 0);
  EXPECT_EQ(model_.labels()[4].number, 0);
  EXPECT_FALSE(model_.labels()[4].signFlag);
  EXPECT_EQ(model_.labelText(6), "x= 2");
}

TEST_F(SymbolEditorTest, NewSymbolsGoToTheListAndTheTableUpToSixty) {
  ASSERT_TRUE(pressCell(0, 0));
  model_.setPickMode(PickMode::Normal);
  EXPECT_EQ(model_.newSymbol("Lamp"), std::nullopt);
  EXPECT_FALSE(model_.cellEditing());
  EXPECT_EQ(model_.pickMode(), PickMode::None);
  ASSERT_EQ(model_.names().size(), 3u);
  EXPECT_EQ(model_.selectedIndex(), 0);
  ASSERT_TRUE(table_.has(3));
  EXPECT_EQ(symbol(3).name, "Lamp");
  EXPECT_FALSE(symbol(3).hasPickPointRecord);

  // A pick-point operation on it makes a record of zeros.
  model_.selectSymbol(2);
  model_.showPickPoints();
  EXPECT_TRUE(symbol(3).hasPickPointRecord);
  EXPECT_EQ(symbol(3).pickPoints, (std::array<PickPoint, 4>{}));

  // Showing the window again drops the entry from the list; the next new symbol takes over its
  // number and its cells.
  ASSERT_TRUE(pressCell(0, 0));
  type("L");
  model_.show({"A", "B"});
  EXPECT_EQ(model_.newSymbol("Bulb"), std::nullopt);
  EXPECT_EQ(table_.count(), 3);
  EXPECT_EQ(symbol(3).name, "Bulb");
  EXPECT_EQ(symbol(3).blocks[0].at(0, 0), 'L');

  while (model_.names().size() < 60) ASSERT_EQ(model_.newSymbol("S"), std::nullopt);
  EXPECT_EQ(table_.count(), 60);
  const auto refusal = model_.newSymbol("Too many");
  ASSERT_TRUE(refusal.has_value());
  EXPECT_NE(refusal->find("60"), std::string::npos);
  EXPECT_EQ(model_.names().size(), 60u);
  EXPECT_EQ(table_.count(), 60);
}

TEST(SymbolEditorSave, WritesTheLibraryAndReadsBackTheSameTable) {
  SymbolTable table = fixtureTable("editor_written.ini");
  ASSERT_EQ(table.count(), 3);
  SymbolEditorModel model(table);
  model.show(namesOf(table));
  auto pressCell = [&](int column, int row) {
    ASSERT_TRUE(model.press(column * 7, row * 13, kMetrics));
  };
  auto type = [&](const std::string& text) {
    for (char ch : text) model.keyPress(static_cast<std::uint8_t>(ch));
  };
  pressCell(8, 0);
  type("R");
  pressCell(0, 11);
  type("\xb5");
  // Diode: the pick point (2, 1, -3, 1) in orientation 1.
  model.selectSymbol(1);
  model.showPickPoints();
  model.toggleSign(2);  // L1mx: the mirrored x is held negative
  model.setPickMode(PickMode::Normal);
  pressCell(2, 1);
  model.setPickMode(PickMode::Mirrored);
  pressCell(3, 1);
  ASSERT_EQ(table.symbol(2).pickPoints[0], (PickPoint{2, 1, -3, 1}));
  // An edited eraser is written as the standard blank rectangles.
  model.selectSymbol(2);
  pressCell(5, 5);
  type("Z");
  ASSERT_EQ(model.newSymbol("Lamp"), std::nullopt);
  model.selectSymbol(3);
  pressCell(0, 0);
  type(".-.");
  model.keyDown(CellKey::Return);
  type("(x)");
  model.keyDown(CellKey::Return);
  type("'-'");

  const fs::path folder = scratchFolder();
  const LibrarySave saved = model.save(folder, 2);
  ASSERT_TRUE(saved.ok) << saved.message;
  EXPECT_EQ(saved.message, pathText(folder / "component2.ini") + " saved...");
  const FileRead written = readFile(folder / "component2.ini");
  const FileRead expected = readFile(kFixtures / "symbol_editor_saved.ini");
  ASSERT_TRUE(written.ok && expected.ok);
  EXPECT_EQ(written.bytes, expected.bytes);
  EXPECT_EQ(table.symbol(3).blocks[0].at(5, 5), 0);
  EXPECT_EQ(table.symbol(3).blocks[3].at(5, 4), ' ');

  const LibraryLoad reloaded = parseLibrary(written.bytes);
  ASSERT_TRUE(reloaded.messages.empty());
  ASSERT_EQ(reloaded.table.count(), 4);
  EXPECT_EQ(reloaded.table.eraserNumber(), 3);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(reloaded.table.symbol(n).name, table.symbol(n).name);
    EXPECT_EQ(reloaded.table.symbol(n).blocks, table.symbol(n).blocks) << n;
    EXPECT_EQ(reloaded.table.symbol(n).pickPoints, table.symbol(n).pickPoints) << n;
  }
  fs::remove_all(folder);
}

TEST(SymbolEditorSave, SpacesOfOrdinarySymbolsBecomeEmptyCells) {
  SymbolTable table;
  Symbol resistor;
  resistor.name = "Resistor";
  resistor.hasPickPointRecord = true;
  table.append(resistor);
  SymbolEditorModel model(table);
  model.show({"Resistor"});
  ASSERT_TRUE(model.press(0, 0, kMetrics));
  model.keyPress(' ');
  model.keyPress('-');
  EXPECT_EQ(table.symbol(1).blocks[0].at(0, 0), ' ');  // opaque in memory until reloaded
  const LibraryLoad reloaded = parseLibrary(model.libraryBytes());
  EXPECT_EQ(reloaded.table.symbol(1).blocks[0].at(0, 0), 0);
  EXPECT_EQ(reloaded.table.symbol(1).blocks[0].at(1, 0), '-');
}

TEST(SymbolEditorSave, AFailedSaveReportsTheErrorAndKeepsTheOldFile) {
  const fs::path folder = scratchFolder();
  writeFileAtomically(folder / "component1.ini", "old");
  SymbolTable table = fixtureTable("lamp.ini");
  SymbolEditorModel model(table);
  model.show(namesOf(table));
  const LibrarySave missing = model.save(folder / "no such folder", 1);
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.message.find("Could not save the symbol file"), std::string::npos);
  EXPECT_EQ(readFile(folder / "component1.ini").bytes, "old");
  fs::remove_all(folder);
}

}  // namespace
}  // namespace ombrex
