/*
 * Drives MagLineEditorModel over a MagLineTable that it edits in place. Each table line is nine
 * matrix bytes, a start direction digit and a start char. A press inside the three by three matrix
 * starts typing at that cell. Keys then fill cells row by row while the cursor wraps, and editing
 * the start char, choosing a direction or showing changed values ends typing. Entries are created
 * up to kMaxMagLineEntries, an empty table refuses edits, DrawMagLine sees a changed direction at
 * once, and save writes autoline.ini, which LoadAutoline reads back equal.
 */
#include "lines/magline_editor_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/file_io.h"
#include "line_test_support.h"
#include "lines/magline.h"

namespace ombrex {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;

// These are the same 7 by 13 pixel cells as the default CellMetrics of line_test_support, so the
// whole matrix spans 21 by 39 pixels.
constexpr CellMetrics kMetrics{7, 13};

MagLineTable tableOf(std::string_view lines) {
  return parseMagLineTable(lines).table;
}

std::string matrixText(const MagLineEntry& entry) {
  return std::string(entry.matrix.begin(), entry.matrix.end());
}

// Presses two pixels inside the cell's top left corner, so the point falls clearly within that
// cell; cell (1,1), for example, is pixel (9,15).
bool pressCell(MagLineEditorModel& model, int column, int row) {
  return model.pressMatrix(column * kMetrics.width + 2, row * kMetrics.height + 2, kMetrics);
}

std::pair<int, int> cursor(const MagLineEditorModel& model) {
  return {model.cursorColumn(), model.cursorRow()};
}

TEST(MagLineEditor, TypingFillsTheMatrixCellByCell) {
  MagLineTable table = tableOf("xxxxxxxxx0-\r\nx|x   xxx1+\r\n");
  MagLineEditorModel model(table);
  model.setIndex(1);
  model.showEntry();
  EXPECT_FALSE(model.keyPress('a'));  // no click into the matrix yet: the key goes on

  // Typing "---" from cell (1,1), which is index 4, fills indices 4 to 6. Index 6 wraps to the
  // next row, and the cursor ends on index 7, which is column 1, row 2.
  ASSERT_TRUE(pressCell(model, 1, 1));
  for (char ch : std::string("---")) EXPECT_TRUE(model.keyPress(static_cast<std::uint8_t>(ch)));
  EXPECT_EQ(matrixText(table.entries[1]), "x|x ---xx");
  EXPECT_EQ(cursor(model), std::make_pair(1, 2));

  ASSERT_TRUE(pressCell(model, 0, 0));
  // Nine keys from (0,0) fill every cell, and the cursor wraps from the last cell back to (0,0).
  for (char ch : std::string("123456789")) model.keyPress(static_cast<std::uint8_t>(ch));
  EXPECT_EQ(matrixText(table.entries[1]), "123456789");
  EXPECT_EQ(cursor(model), std::make_pair(0, 0));
  EXPECT_TRUE(model.typing());
  EXPECT_EQ(model.shown().matrix, table.entries[1].matrix);
  EXPECT_EQ(matrixText(table.entries[0]), "xxxxxxxxx");

  // Backspace steps back; Tab, Return and Escape stay with the controls; nothing else changes.
  EXPECT_TRUE(model.keyPress(8));
  EXPECT_EQ(cursor(model), std::make_pair(2, 2));
  for (std::uint8_t ch : {'\t', '\r', '\n', '\x1b'}) EXPECT_FALSE(model.keyPress(ch));
  EXPECT_EQ(matrixText(table.entries[1]), "123456789");
  EXPECT_EQ(cursor(model), std::make_pair(2, 2));
}

TEST(MagLineEditor, ClicksOutsideTheNineCellsChangeNothing) {
  MagLineTable table = tableOf("xxxxxxxxx0-\r\n");
  MagLineEditorModel model(table);
  model.showEntry();
  // Each point lies just outside the 21 by 39 pixel matrix: x of 21, y of 39, both beyond, or a
  // negative x.
  for (auto [x, y] : {std::pair{21, 0}, {0, 39}, {40, 40}, {-1, 3}}) {
    EXPECT_FALSE(model.pressMatrix(x, y, kMetrics)) << x << "," << y;
  }
  EXPECT_FALSE(model.typing());
  EXPECT_EQ(cursor(model), std::make_pair(0, 0));
  EXPECT_FALSE(model.keyPress('-'));
  EXPECT_EQ(matrixText(table.entries[0]), "xxxxxxxxx");
  // Pixel (20,38) is the last one inside the matrix and maps to cell (2,2).
  EXPECT_TRUE(model.pressMatrix(20, 38, kMetrics));
  EXPECT_EQ(cursor(model), std::make_pair(2, 2));
}

TEST(MagLineEditor, StartCharAndDirectionEditTheEntryAndEndTyping) {
  MagLineTable table = tableOf("xxxxxxxxx0-\r\nxxxxxxxxx7|\r\n");
  MagLineEditorModel model(table);
  EXPECT_EQ(model.maximum(), 1);
  EXPECT_EQ(model.showEntry().directionItem, 0);
  pressCell(model, 0, 0);
  // Only the first char of the text is taken, so "Qz" sets 'Q'. An empty text at 708 leaves the
  // start char unchanged.
  model.startCharEdited("Qz");
  EXPECT_FALSE(model.typing());
  EXPECT_EQ(table.entries[0].startChar, 'Q');
  model.startCharEdited("");
  EXPECT_EQ(table.entries[0].startChar, 'Q');
  pressCell(model, 0, 0);
  model.directionChosen(2);
  EXPECT_FALSE(model.typing());
  EXPECT_EQ(table.entries[0].startDirection, 2);

  // A start direction from the file outside 0..2 shows no radio item, and showing it ends
  // typing as a change of the radio group would.
  model.setIndex(5);
  EXPECT_EQ(model.index(), 1);
  pressCell(model, 0, 0);
  const MagLineEntryView view = model.showEntry();
  EXPECT_EQ(view.directionItem, -1);
  EXPECT_EQ(view.startCharText, "|");
  EXPECT_FALSE(model.typing());
  model.directionChosen(1);
  EXPECT_EQ(table.entries[1].startDirection, 1);
  // Showing the same values again keeps typing on.
  pressCell(model, 0, 0);
  model.showEntry();
  EXPECT_TRUE(model.typing());
}

TEST(MagLineEditor, ANewEntryIsAddedUpToTwenty) {
  MagLineTable table =
      tableOf("xxxxxxxxx0-\r\nxxxxxxxxx1|\r\nxxx-  xxx0-\r\nx|x   xxx1+\r\nxxxx xxxx2o\r\n");
  MagLineEditorModel model(table);
  model.showEntry();
  // The new entry is appended as index 5, filled with '@' and given direction 0, and it becomes
  // the selected entry.
  EXPECT_TRUE(model.createEntry());
  EXPECT_EQ(table.count, 6);
  EXPECT_EQ(model.index(), 5);
  EXPECT_EQ(model.maximum(), 5);
  EXPECT_EQ(matrixText(table.entries[5]), "@@@@@@@@@");
  EXPECT_EQ(table.entries[5].startDirection, 0);
  EXPECT_EQ(table.entries[5].startChar, '@');
  EXPECT_EQ(model.shown().startCharText, "@");
  EXPECT_EQ(model.shown().directionItem, 0);
  // The start char field changed from "-" to "@", which ends typing: the user clicks into the
  // matrix before typing the pattern.
  EXPECT_FALSE(model.typing());

  while (table.count < kMaxMagLineEntries) model.createEntry();
  model.setIndex(3);
  model.showEntry();
  const MagLineTable full = table;
  // A full table refuses the new entry, leaving the table, index and typing state unchanged.
  EXPECT_FALSE(model.createEntry());
  EXPECT_EQ(table, full);
  EXPECT_EQ(model.index(), 3);
  EXPECT_TRUE(model.typing());  // set, and the shown entry did not change
}

TEST(MagLineEditor, AnEmptyTableShowsNothingAndTakesNoEdits) {
  // With no entries, maximum() is -1, the index clamps to 0, and entry() is null.
  MagLineTable table;
  MagLineEditorModel model(table);
  EXPECT_EQ(model.maximum(), -1);
  model.setIndex(3);
  EXPECT_EQ(model.index(), 0);
  EXPECT_EQ(model.entry(), nullptr);
  const MagLineEntryView view = model.showEntry();
  EXPECT_EQ(view.matrix, (std::array<std::uint8_t, 9>{}));
  EXPECT_EQ(view.startCharText, "");
  EXPECT_EQ(view.directionItem, -1);
  // The press still lands inside the matrix, but the keys and field edits that follow change
  // nothing.
  EXPECT_TRUE(pressCell(model, 1, 1));
  EXPECT_FALSE(model.keyPress('-'));
  model.startCharEdited("z");
  model.directionChosen(1);
  EXPECT_EQ(table, MagLineTable{});

  EXPECT_TRUE(model.createEntry());
  EXPECT_EQ(table.count, 1);
  EXPECT_EQ(model.index(), 0);
  EXPECT_EQ(matrixText(table.entries[0]), "@@@@@@@@@");
}

TEST(MagLineEditor, AChangedStartDirectionTakesEffectOnTheNextMagLine) {
  MagLineTable table = tableOf("xxxxxxxxx0+\r\nxxxxxxxxx1+\r\nxxxxxxxxx0*\r\n");
  MagLineEditorModel model(table);
  model.showEntry();
  testing::Drawing before;
  // Direction 0 draws the horizontal leg first. Because the model edits the table in place, the
  // same call after directionChosen(1) draws the vertical leg first, without any save.
  DrawMagLine(before.canvas, table, 2, 2, 6, 4, Write::Yes);
  EXPECT_EQ(testing::gridRows(before.grid, 2, 2, 6, 4), (Rows{"+---.", "    |", "    +"}));

  model.directionChosen(1);  // vertical first, without saving
  testing::Drawing after;
  DrawMagLine(after.canvas, table, 2, 2, 6, 4, Write::Yes);
  EXPECT_EQ(testing::gridRows(after.grid, 2, 2, 6, 4), (Rows{"+    ", "|    ", "'---*"}));
}

TEST(MagLineEditor, SavedTableLoadsBackTheSame) {
  const fs::path folder = fs::temp_directory_path() / "ombrex-magline-editor-save";
  fs::remove_all(folder);
  fs::create_directories(folder);
  MagLineTable table = tableOf("xxxxxxxxx0-\r\nxxxx xxxx2o\r\n");
  MagLineEditorModel model(table);
  model.createEntry();
  pressCell(model, 0, 1);
  // From cell (0,1), which is index 3, the seven keys fill indices 3 to 8 and then wrap to index
  // 0. Indices 1 and 2 keep the '@' of the new entry.
  for (char ch : std::string("x|x   \xb5")) model.keyPress(static_cast<std::uint8_t>(ch));
  model.startCharEdited("+");
  model.directionChosen(1);

  EXPECT_EQ(model.save(folder), std::nullopt);
  EXPECT_EQ(readFile(folder / "autoline.ini").bytes,
            "xxxxxxxxx0-\r\nxxxx xxxx2o\r\n\xb5@@x|x   1+\r\n");
  const MagLineTableLoad loaded = LoadAutoline(folder);
  EXPECT_TRUE(loaded.loaded);
  EXPECT_EQ(loaded.table, table);

  // Saving into a folder that does not exist returns the message instead of an empty optional.
  const auto failed = model.save(folder / "missing");
  ASSERT_TRUE(failed.has_value());
  EXPECT_NE(failed->find("Could not save autoline.ini"), std::string::npos);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace ombrex
