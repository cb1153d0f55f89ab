// The symbol editor and the MagLine settings, opened from the main window's menu and driven with
// real events on the offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "../support/scripted_host.h"
#include "app/drawing_surface.h"
#include "app/main_window.h"
#include "base/file_io.h"
#include "dialogs/cell_box.h"
#include "dialogs/magline_settings.h"
#include "dialogs/symbol_editor.h"
#include "symbols/library_file.h"

namespace ombrex {
namespace {

namespace fs = std::filesystem;

using MessageLog = testing_support::ScriptedHost;

// Exact match on red, green and blue with alpha ignored, so it only suits pixels drawn without
// antialiasing, such as the separator lines and the cursor.
bool isColour(QRgb pixel, int r, int g, int b) {
  return qRed(pixel) == r && qGreen(pixel) == g && qBlue(pixel) == b;
}

// Whether some pixel inside the cell is mostly of the given hue (glyphs are antialiased).
bool cellHasInk(const QImage& image, CellMetrics m, int column, int row, bool (*ink)(QRgb)) {
  // Each loop starts one pixel inside the cell, skipping its top row and left column of pixels,
  // where the red and grey separators are drawn; those would otherwise pass for black ink.
  for (int x = column * m.width + 1; x < (column + 1) * m.width; ++x) {
    for (int y = row * m.height + 1; y < (row + 1) * m.height; ++y) {
      // No bounds check: the cell must lie inside the image.
      if (ink(image.pixel(x, y))) return true;
    }
  }
  return false;
}

// Green must exceed 60 and each other channel stay under half of it: (0, 128, 0) passes, while
// (100, 150, 100) fails because 100 is not below 75.
bool greenInk(QRgb p) {
  return qGreen(p) > 60 && qRed(p) < qGreen(p) / 2 && qBlue(p) < qGreen(p) / 2;
}
// qGray weights the channels by luminance, so dark antialiased edges count as well as pure black.
bool blackInk(QRgb p) {
  return qGray(p) < 100;
}

// Builds a two-symbol library as the installed data, with no user folder yet, and opens the main
// window on both folders, so a save can be told apart from the installed file.
class DialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    // One folder per test name, cleared first, so a leftover from an earlier run or another test
    // never feeds this one.
    folder_ =
        fs::temp_directory_path() / (std::string("ombrex-dialogs-") +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // Box gets "[" and "]" in the first row of its first block and becomes symbol 1; the eraser,
    // appended second, has empty blocks.
    SymbolTable table;
    Symbol box;
    box.name = "Box (res)";
    box.hasPickPointRecord = true;
    box.blocks[0].set(0, 0, '[');
    box.blocks[0].set(1, 0, ']');
    Symbol eraser;
    eraser.name = "Radierer";
    eraser.hasPickPointRecord = true;
    table.append(box);
    table.append(eraser);
    // The data as installed; the user's folder does not exist until the first save.
    installed_ = folder_ / "share";
    user_ = folder_ / "user";
    fs::create_directories(installed_);
    writeFileAtomically(installed_ / "component1.ini", formatLibrary(table));
    // Each entry is nine matrix characters, a start-direction digit and a start character; the
    // second and third entries stay unchanged throughout.
    writeFileAtomically(installed_ / "autoline.ini",
                        "xxxxxxxxx0+\r\nxxxxxxxxx1+\r\nxxxxxxxxx0*\r\n");
    // Language 1 makes the menu captions German, which menuAction matches word for word.
    writeFileAtomically(installed_ / "menu.ini", "language=1\r\n<1=Deutsch>\r\n");
    // Saves go to the user folder, listed ahead of the installed one.
    form_ = std::make_unique<MainWindow>(DataFolders(user_, {user_, installed_}));
    form_->setScriptedHost(&log_);
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    // Copied once after showing; cellPoint assumes the surface and the editor's cell box both use
    // these unzoomed metrics.
    metrics_ = form_->document().metrics;
  }
  void TearDown() override {
    form_.reset();
    fs::remove_all(folder_);
  }

  // Returns the first action whose caption matches exactly, or nullptr; a caption in another
  // language finds nothing.
  QAction* menuAction(const QString& text) {
    for (QAction* action : form_->findChildren<QAction*>()) {
      if (action->text() == text) return action;
    }
    return nullptr;
  }
  // The centre of a cell: with cells 8 wide, column 7 gives x = 56 + 4 = 60.
  QPoint cellPoint(int column, int row) const {
    return {column * metrics_.width + metrics_.width / 2,
            row * metrics_.height + metrics_.height / 2};
  }
  // EXPECT rather than ASSERT, so a missing widget fails the test yet returns nullptr; callers
  // check the pointer before using it.
  template <typename T>
  T* child(QWidget* parent, const char* name) {
    T* widget = parent->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  fs::path folder_;
  fs::path installed_;
  fs::path user_;
  MessageLog log_;
  std::unique_ptr<MainWindow> form_;
  CellMetrics metrics_;
};

TEST_F(DialogsTest, SymbolEditorEditsCellsAndPickPointsAndSavesTheLibrary) {
  QAction* open = menuAction("Symbolbibliothek bearbeiten...");
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(open->isEnabled());
  open->trigger();
  auto* editor = form_->findChild<SymbolEditor*>();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->windowTitle(), "Symbole bearbeiten");
  auto* list = child<QListWidget>(editor, "ListBox1");
  auto* pb = child<CellBox>(editor, "PB");
  ASSERT_TRUE(list && pb);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), "Box (res)");
  EXPECT_EQ(list->currentRow(), 0);
  // 24 rows are four orientation blocks of six rows each, nine columns wide; the extra pixel holds
  // the closing grid line.
  EXPECT_EQ(pb->size(), QSize(9 * metrics_.width + 1, 24 * metrics_.height + 1));
  EXPECT_TRUE(cellHasInk(pb->image(), metrics_, 0, 0, blackInk));  // the "["
  // Red lines between the orientation blocks, grey ones between the rows of a block.
  EXPECT_TRUE(isColour(pb->image().pixel(3, 6 * metrics_.height), 255, 0, 0));
  EXPECT_TRUE(isColour(pb->image().pixel(3, 7 * metrics_.height), 128, 128, 128));

  // Typing after a press at (7, 0): the row wraps; the blue cursor stands on (1, 1).
  QTest::mouseClick(pb, Qt::LeftButton, {}, cellPoint(7, 0));
  QTest::keyClicks(list, "ABC");  // keys go to the edit area whatever has the focus
  // Symbols are numbered from 1, so this is Box; block 0 is nine cells wide, which is why the
  // third key wraps to (0, 1).
  const SymbolBlock& block = form_->document().symbols().symbol(1).blocks[0];
  EXPECT_EQ(block.at(7, 0), 'A');
  EXPECT_EQ(block.at(8, 0), 'B');
  EXPECT_EQ(block.at(0, 1), 'C');
  EXPECT_EQ(list->count(), 2);
  EXPECT_TRUE(isColour(pb->image().pixel(metrics_.width + 2, metrics_.height), 0, 0, 255));
  // The top edge of row 0 is a block separator, so once the cursor leaves (7, 0) it is red again.
  EXPECT_TRUE(isColour(pb->image().pixel(7 * metrics_.width + 2, 0), 255, 0, 0));  // taken away
  EXPECT_TRUE(cellHasInk(pb->image(), metrics_, 0, 1, blackInk));
  QTest::keyClick(pb, Qt::Key_Return);
  QTest::keyClick(pb, Qt::Key_Delete);  // on (0, 2)
  EXPECT_EQ(editor->model().cursorColumn(), 1);
  EXPECT_EQ(editor->model().cursorRow(), 2);

  // Pick mode: a press in row 14, column 3 sets orientation 3's pick point and its marker.
  QTest::mouseClick(child<QToolButton>(editor, "SB"), Qt::LeftButton);
  EXPECT_EQ(pb->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(pb, Qt::LeftButton, {}, cellPoint(3, 14));
  // Row 14 falls in block 14 / 6 = 2, orientation 3, at row 14 - 12 = 2 of that block: pick point
  // index 2 with x 3, y 2.
  EXPECT_EQ(form_->document().symbols().symbol(1).pickPoints[2], (PickPoint{3, 2, 0, 0}));
  EXPECT_TRUE(cellHasInk(pb->image(), metrics_, 3, 14, greenInk));
  auto* l3x = child<QLabel>(editor, "L3x");
  EXPECT_EQ(l3x->text(), "x= 3");
  // A click on the label flips the sign of x and shows the negative value in red.
  QTest::mouseClick(l3x, Qt::LeftButton);
  EXPECT_EQ(form_->document().symbols().symbol(1).pickPoints[2].x, -3);
  EXPECT_EQ(l3x->text(), "x= -3");
  EXPECT_EQ(l3x->palette().color(QPalette::WindowText), QColor(255, 0, 0));

  // A new symbol: clicking into the name field ends cell editing, so the name is typed there.
  auto* name = child<QLineEdit>(editor, "Edit1");
  QTest::mouseClick(name, Qt::LeftButton);
  name->selectAll();
  QTest::keyClicks(name, "Lamp");
  EXPECT_EQ(name->text(), "Lamp");
  // The new symbol exists only in the editor's list until saved; the main window's list still
  // holds two.
  QTest::mouseClick(child<QPushButton>(editor, "NewSymbolB"), Qt::LeftButton);
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(pb->cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(form_->findChild<QListWidget*>("ListBox1")->count(), 2);
  list->setCurrentRow(2);
  QTest::mouseClick(pb, Qt::LeftButton, {}, cellPoint(0, 0));
  QTest::keyClicks(pb, ".-.");

  // Saving writes the file, says so, and the main window loads it: both lists agree.
  QTest::mouseClick(child<QPushButton>(editor, "Symbolsave"), Qt::LeftButton);
  ASSERT_FALSE(log_.messages.empty());
  EXPECT_EQ(log_.messages.back(), pathText(user_ / "component1.ini") + " saved...");
  // The installed library keeps its two symbols; only the user's copy carries the edits and the
  // third symbol.
  EXPECT_EQ(parseLibrary(readFile(installed_ / "component1.ini").bytes).table.count(), 2);
  const LibraryLoad saved = parseLibrary(readFile(user_ / "component1.ini").bytes);
  ASSERT_EQ(saved.table.count(), 3);
  EXPECT_EQ(saved.table.symbol(3).name, "Lamp");
  // ".-." was typed from (0, 0), so the dash lands at (1, 0).
  EXPECT_EQ(saved.table.symbol(3).blocks[0].at(1, 0), '-');
  EXPECT_EQ(saved.table.symbol(1).pickPoints[2], (PickPoint{-3, 2, 0, 0}));
  auto* mainList = form_->findChild<QListWidget*>("ListBox1");
  ASSERT_EQ(mainList->count(), 3);
  EXPECT_EQ(mainList->item(2)->text(), "Lamp");
  EXPECT_EQ(list->count(), 3);
  EXPECT_EQ(form_->document().symbols(), saved.table);

  // English captions for language 2.
  form_->document().languageNumber = 2;
  editor->hide();
  open->trigger();
  EXPECT_EQ(child<QPushButton>(editor, "NewSymbolB")->text(), "new symbol");
  EXPECT_EQ(child<QPushButton>(editor, "Symbolsave")->text(), "save symbols");
  EXPECT_TRUE(child<QPushButton>(editor, "BitBtn2")->isEnabled());
}

TEST_F(DialogsTest, MagLineSettingsEditTheLiveTable) {
  QAction* open = menuAction("MagLine konfigurieren...");
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(open->isEnabled());
  // Set inside the timer callback; it stays false if the callback never found the dialog, which
  // the check after trigger catches.
  bool ran = false;
  // The dialog is modal: the checks run inside its event loop and close it.
  QTimer::singleShot(0, [&] {
    auto* dialog = form_->findChild<MagLineSettings*>();
    if (!dialog) return;
    ran = true;
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), "MagLine Settings");
    auto* upDown = child<QSpinBox>(dialog, "udindex");
    auto* box = child<CellBox>(dialog, "MLBox");
    auto* startChar = child<QLineEdit>(dialog, "startedit");
    auto* group = child<QGroupBox>(dialog, "GB");
    // Three entries, so the index runs from 0 to 2.
    EXPECT_EQ(upDown->maximum(), 2);
    EXPECT_EQ(startChar->text(), "+");
    EXPECT_TRUE(child<QRadioButton>(dialog, "RG0")->isChecked());

    // A click beside the nine cells addresses none; typing then goes to the controls.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(3 * metrics_.width + 2, 2));
    EXPECT_FALSE(dialog->model().typing());

    // Nine characters fill the matrix, the cursor returns to (0, 0).
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, 2));
    // Eight characters here, and the ninth goes to the start field but still reaches the matrix,
    // giving "x|x-+-x|x" while the start character stays "+".
    QTest::keyClicks(group, "x|x-+-x|");
    QTest::keyClicks(startChar, "x");  // still the matrix: the flag is set
    const MagLineEntry& entry = form_->document().magLines().entries[0];
    EXPECT_EQ(std::string(entry.matrix.begin(), entry.matrix.end()), "x|x-+-x|x");
    EXPECT_EQ(startChar->text(), "+");
    EXPECT_EQ(dialog->model().cursorColumn(), 0);
    EXPECT_EQ(dialog->model().cursorRow(), 0);
    // The blue cursor's top edge is back on cell (0, 0) after the ninth character.
    EXPECT_TRUE(isColour(box->image().pixel(metrics_.width / 2, 0), 0, 0, 255));

    // Vertical first for entry 0, without saving; then back to "match anything".
    QTest::mouseClick(child<QRadioButton>(dialog, "RG1"), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(entry.startDirection, 1);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::keyClicks(group, "xxxxxxxxx");

    // A new entry: nine at signs, start char at sign, horizontal.
    QTest::mouseClick(child<QPushButton>(dialog, "Button3"), Qt::LeftButton);
    EXPECT_EQ(form_->document().magLines().count, 4);
    EXPECT_EQ(upDown->value(), 3);
    EXPECT_EQ(upDown->maximum(), 3);
    EXPECT_EQ(startChar->text(), "@");
    EXPECT_TRUE(child<QRadioButton>(dialog, "RG0")->isChecked());
    EXPECT_FALSE(dialog->model().typing());

    // Saving writes the user's autoline.ini: entry 0 now carries direction 1 and the new entry
    // follows the three old ones, while the installed file stays as it was.
    QTest::mouseClick(child<QPushButton>(dialog, "Button1"), Qt::LeftButton);
    dialog->close();
  });
  open->trigger();
  ASSERT_TRUE(ran);
  EXPECT_EQ(readFile(user_ / "autoline.ini").bytes,
            "xxxxxxxxx1+\r\nxxxxxxxxx1+\r\nxxxxxxxxx0*\r\n@@@@@@@@@0@\r\n");
  EXPECT_EQ(readFile(installed_ / "autoline.ini").bytes,
            "xxxxxxxxx0+\r\nxxxxxxxxx1+\r\nxxxxxxxxx0*\r\n");

  // The next MagLine runs vertically first from its start.
  form_->findChild<QToolButton*>("SpeedButton8")->click();
  QWidget* surface = form_->surface();
  // Moving before each click lets the surface follow the pointer as a user's mouse would.
  for (auto [column, row] : {std::pair{2, 2}, {6, 4}}) {
    QTest::mouseMove(surface, cellPoint(column, row));
    QTest::mouseClick(surface, Qt::LeftButton, {}, cellPoint(column, row));
  }
  const Grid& grid = form_->document().grid();
  // Entry 0 matches anything and now starts vertically: its "+" at the start, down the column to
  // row 4, then across, with nothing to the right of the start.
  EXPECT_EQ(grid.at(2, 2), '+');
  EXPECT_EQ(grid.at(2, 3), '|');
  EXPECT_EQ(grid.at(2, 4), '\'');
  EXPECT_EQ(grid.at(6, 4), '*');
  EXPECT_EQ(grid.at(3, 2), 0);
}

TEST(MagLineSettings, AnEmptyTableAndAnOddDirectionShowWithoutWriting) {
  Document document;
  // An empty document and a folder that does not exist, so nothing can be loaded or saved.
  MagLineSettings dialog(document, fs::temp_directory_path() / "ombrex-no-such-folder", {});
  dialog.show();
  auto* upDown = dialog.findChild<QSpinBox*>("udindex");
  auto* box = dialog.findChild<CellBox*>("MLBox");
  ASSERT_TRUE(upDown && box);
  EXPECT_FALSE(upDown->isEnabled());
  EXPECT_EQ(dialog.findChild<QLineEdit*>("startedit")->text(), "");
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, 2));
  QTest::keyClicks(box, "abc");
  QTest::mouseClick(dialog.findChild<QRadioButton*>("RG2"), Qt::LeftButton, {}, QPoint(6, 6));
  // With no entries, clicks, typing and a direction choice leave the table empty.
  EXPECT_EQ(document.magLines(), MagLineTable{});

  // Direction 7 matches none of the three radio buttons.
  document.setMagLines(parseMagLineTable("xxxxxxxxx7-\r\n").table);
  // Showing again reloads the controls from the document's table.
  dialog.hide();
  dialog.show();
  EXPECT_TRUE(upDown->isEnabled());
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(dialog.findChild<QRadioButton*>(QString("RG%1").arg(i))->isChecked());
  }
  // No button is checked, yet the stored direction is kept as 7 rather than reset.
  EXPECT_EQ(document.magLines().entries[0].startDirection, 7);
  dialog.close();
}

}  // namespace
}  // namespace ombrex
