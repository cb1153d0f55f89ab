// The main window driven with real Qt events on the offscreen platform, with scripted answers
// instead of message boxes and file names instead of file dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "app/drawing_surface.h"
#include "app/main_form.h"
#include "document/file_io.h"
#include "symbols/library_file.h"
#include "textio/ascii_text.h"

namespace ombrex {
namespace {

namespace fs = std::filesystem;

// Records each message and question, and answers every confirm with the answer field, No unless a
// test sets it; the clipboard calls do nothing.
class ScriptedHost : public Host {
 public:
  void showMessage(std::string_view text) override { messages.emplace_back(text); }
  Answer confirm(std::string_view text, std::string_view, MessageIcon) override {
    questions.emplace_back(text);
    return answer;
  }
  std::string clipboardText() override { return {}; }
  void setClipboardText(std::string_view) override {}
  void toolChanged() override {}

  std::vector<std::string> messages;
  std::vector<std::string> questions;
  Answer answer = Answer::No;
};

// A window whose file dialogs answer with prepared names.
class TestForm : public TmainForm {
 public:
  using TmainForm::TmainForm;
  // Handed back by the file questions; an empty name is what such a question returns when a test
  // sets none.
  QString openName;
  QString saveName;

 protected:
  QString askOpenFile(const QString&, const QString&) override { return openName; }
  QString askSaveFile(const QString&, const QString&, const QString&) override { return saveName; }
};

class MainFormTest : public testing::Test {
 protected:
  // A fresh data folder for each test, with one library symbol named "Box (res)" whose every block
  // is "[]", a line file, and a menu file set to language 1.
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              (std::string("ombrex-gui-") + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    SymbolTable table;
    Symbol box;
    box.name = "Box (res)";
    for (auto& block : box.blocks) {
      block.set(0, 0, '[');
      block.set(1, 0, ']');
    }
    table.append(box);
    writeFileAtomically(folder_ / "component1.ini", formatLibrary(table));
    writeFileAtomically(folder_ / "autoline.ini", "xxxxxxxxx0-\r\nxxxxxxxxx1|\r\n");
    std::vector<std::string> menu = {"language=1", "<1=Deutsch>"};
    // 39 caption lines follow the two header lines, the first being the File menu's title.
    for (int i = 0; i < 39; ++i) menu.push_back(i == 0 ? "&Datei" : "c" + std::to_string(i));
    writeFileAtomically(folder_ / "menu.ini", joinLinesCrLf(menu));
    form_ = std::make_unique<TestForm>(folder_);
    form_->setScriptedHost(&host_);
    form_->show();
    // Waits until the window is shown, so mouse events reach the surface.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }
  void TearDown() override {
    // The window goes first, while the folder it was made from still exists.
    form_.reset();
    fs::remove_all(folder_);
  }

  // Pixel of the middle of a cell.
  QPoint cellPoint(int column, int row) const {
    // With a 7 by 13 pixel cell, column 10 and row 4 give the point (73, 58).
    const CellMetrics m = form_->document().metrics;
    return {column * m.width + m.width / 2, row * m.height + m.height / 2};
  }
  void click(int column, int row, Qt::MouseButton button = Qt::LeftButton) {
    // The pointer moves first, so the press arrives with the pointer already over that cell.
    QTest::mouseMove(form_->surface(), cellPoint(column, row));
    QTest::mouseClick(form_->surface(), button, {}, cellPoint(column, row));
  }
  void press(const char* buttonName) {
    auto* button = form_->findChild<QToolButton*>(buttonName);
    ASSERT_NE(button, nullptr) << buttonName;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  const CommandList& commands() { return form_->document().commands; }

  fs::path folder_;
  ScriptedHost host_;
  std::unique_ptr<TestForm> form_;
};

TEST_F(MainFormTest, StartsWithTheSymbolToolAndStampsOnAPress) {
  EXPECT_EQ(form_->editor().tool(), Tool::Symbol);
  click(10, 4);
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(commands()[0], "comp:1,1,10,4,n,Box (res)");
  EXPECT_EQ(form_->document().grid.at(10, 4), '[');
  EXPECT_TRUE(form_->editor().hasUnsavedChanges());
  // The surface's image shows the stamped cell in black.
  const CellMetrics m = form_->document().metrics;
  const QImage& image = form_->surface()->image();
  bool dark = false;
  // Starts one pixel inside the cell, leaving out its top and left edge; a gray value under 100
  // counts as ink.
  for (int x = 10 * m.width + 1; x < 11 * m.width; ++x) {
    for (int y = 4 * m.height + 1; y < 5 * m.height; ++y) dark |= qGray(image.pixel(x, y)) < 100;
  }
  EXPECT_TRUE(dark);
}

TEST_F(MainFormTest, LineToolsAndRectangleAppendTheirCommands) {
  press("lb1");
  click(2, 3);
  click(10, 3);
  press("lb3");
  click(2, 6);
  // A right press cancels the first point at (2, 6), so the line runs from (4, 6) to (4, 12).
  click(2, 9, Qt::RightButton);  // cancels: the next press is a new first point
  click(4, 6);
  click(4, 12);
  press("SpeedButton7");
  click(0, 0);
  click(6, 2);
  press("SpeedButton8");
  click(20, 20);
  click(25, 22);
  press("SpeedButton1");
  click(30, 20);
  click(40, 24);
  EXPECT_EQ(commands(), (CommandList{"line:0,2,3,10,3", "line:43,4,6,4,12", "rect:0,0,0,6,2",
                                     "MagL:1,20,20,25,22", "DirL:0,30,20,40,24"}));
  EXPECT_EQ(form_->document().grid.at(4, 6), '+');
}

TEST_F(MainFormTest, RowToolAppendsItsCommand) {
  press("InsertRowB");
  click(5, 4);
  press("DeleteColB");
  click(7, 1);
  EXPECT_EQ(commands(), (CommandList{"IROW:4", "DCOL:7"}));
}

TEST_F(MainFormTest, ExportWritesTheRowsAndTheTrailer) {
  click(3, 1);  // "[]" at (3, 1)
  form_->saveName = QString::fromStdString((folder_ / "drawing.txt").string());
  form_->Speichernunter1Click();
  // Every row of the 36 is written, each ending in CRLF: an empty row 0, "   []" in row 1, then 34
  // empty rows and the trailer line.
  std::string expected = "\r\n   []\r\n";
  for (int r = 2; r < 36; ++r) expected += "\r\n";
  expected += trailerLine() + "\r\n";
  EXPECT_EQ(readFile(folder_ / "drawing.txt").bytes, expected);
  EXPECT_FALSE(form_->editor().hasUnsavedChanges());
}

TEST_F(MainFormTest, CircuitSaveAndOpenRoundTrip) {
  click(3, 1);
  click(8, 5);
  const CommandList drawn = commands();
  form_->saveName = QString::fromStdString((folder_ / "c.obx").string());
  form_->Circuitspeichernunter1Click();
  EXPECT_FALSE(form_->editor().hasUnsavedChanges());
  // Saving over it asks; No leaves the file as it was.
  click(9, 9);
  form_->Circuitspeichernunter1Click();
  ASSERT_EQ(host_.questions.size(), 1u);
  EXPECT_EQ(readFile(folder_ / "c.obx").bytes, drawn.toText());
  form_->openName = form_->saveName;
  form_->Circuitffnen1Click();
  EXPECT_EQ(commands(), drawn);
  // Opening replaces the drawing with the saved commands, so the press made after the save is
  // gone.
  EXPECT_EQ(form_->document().grid.at(9, 9), 0);
}

TEST_F(MainFormTest, CopyPutsTheDrawingOnTheClipboard) {
  click(3, 1);
  form_->CopytoClipClick();
  // Unlike the saved file, the copy stops after the last row that holds something, right before
  // the trailer.
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QString::fromStdString("\r\n   []\r\n" + trailerLine() + "\r\n"));
}

TEST_F(MainFormTest, LanguageSwitchRewritesLineOneAndKeepsABackup) {
  const std::string before = readFile(folder_ / "menu.ini").bytes;
  form_->spracheclick(2);
  EXPECT_EQ(readFile(folder_ / "menu.bak").bytes, before);
  std::string after = before;
  // "language=1" is exactly ten characters, so only the number in the first line changes.
  after.replace(0, 10, "language=2");
  EXPECT_EQ(readFile(folder_ / "menu.ini").bytes, after);
  // The switch reports exactly one message to the user.
  ASSERT_EQ(host_.messages.size(), 1u);
}

TEST_F(MainFormTest, CloseAsksOnlyWithUnsavedChanges) {
  // With nothing drawn yet, closing asks nothing.
  EXPECT_TRUE(form_->close());
  EXPECT_TRUE(host_.questions.empty());
  form_->show();
  click(3, 3);
  host_.answer = Answer::No;
  // With an unsaved press, the No answer keeps the window open.
  EXPECT_FALSE(form_->close());
  ASSERT_EQ(host_.questions.size(), 1u);
  EXPECT_EQ(host_.questions[0], "Wirklich beenden?\rClose program?");
  host_.answer = Answer::Yes;
  EXPECT_TRUE(form_->close());
}

}  // namespace
}  // namespace ombrex

int main(int argc, char** argv) {
  // Set before QApplication is built, so no display is needed; QApplication must exist before any
  // test makes a widget.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
