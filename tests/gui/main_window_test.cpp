// The main window driven with real Qt events on the offscreen platform, with scripted answers
// instead of message boxes and file names instead of file dialogs.
#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "../support/scripted_host.h"
#include "../support/test_window.h"
#include "app/drawing_surface.h"
#include "app/main_window.h"
#include "base/file_io.h"
#include "base/language_file.h"
#include "dialogs/command_window.h"
#include "dialogs/export_dialog.h"
#include "print/printing.h"
#include "symbols/library_file.h"
#include "textio/ascii_text.h"

// Failures show texts as text.
void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace ombrex {
namespace {

namespace fs = std::filesystem;

using testing_support::ScriptedHost;
using testing_support::TestWindow;

// The first argument that makes this program the run the recovery test kills: a window on a
// data folder that opens a file and keeps its recovery file after a short delay.
const QString kRecoveryRun = "--recovery-run";

int runWindowToKill(const QString& dataFolder, const QString& file) {
  TestWindow form(fs::path(dataFolder.toStdString()));
  form.recoveryFile().setDelays({std::chrono::milliseconds(100), std::chrono::milliseconds(100)});
  form.show();
  form.openFile(file);
  return QApplication::exec();
}

class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing_support::windowTestFolder("ombrex-gui-");
    // Every test starts at 100 % with the grid shown, whatever an earlier one remembered.
    QSettings(QSettings::IniFormat, QSettings::UserScope, "ombrex", "ombrex").clear();
    form_ = std::make_unique<TestWindow>(folder_);
    form_->setScriptedHost(&host_);
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }
  void TearDown() override {
    form_.reset();
    fs::remove_all(folder_);
  }

  // Pixel of the middle of a cell.
  QPoint cellPoint(int column, int row) const {
    const CellMetrics m = form_->document().metrics;
    return {column * m.width + m.width / 2, row * m.height + m.height / 2};
  }
  void click(int column, int row, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseMove(form_->surface(), cellPoint(column, row));
    QTest::mouseClick(form_->surface(), button, {}, cellPoint(column, row));
  }
  void press(const char* buttonName) {
    auto* button = form_->findChild<QToolButton*>(buttonName);
    ASSERT_NE(button, nullptr) << buttonName;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  const CommandList& commands() { return form_->document().commands(); }

  fs::path folder_;
  ScriptedHost host_;
  std::unique_ptr<TestWindow> form_;
};

TEST_F(MainWindowTest, StartsWithTheSymbolToolAndStampsOnAPress) {
  EXPECT_EQ(form_->editor().tool(), Tool::Symbol);
  click(10, 4);
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(commands()[0], "comp:1,1,10,4,n,Box (res)");
  EXPECT_EQ(form_->document().grid().at(10, 4), '[');
  EXPECT_TRUE(form_->editor().hasUnsavedChanges());
  // The surface's image shows the stamped cell in black.
  const CellMetrics m = form_->document().metrics;
  const QImage& image = form_->surface()->image();
  bool dark = false;
  for (int x = 10 * m.width + 1; x < 11 * m.width; ++x) {
    for (int y = 4 * m.height + 1; y < 5 * m.height; ++y) dark |= qGray(image.pixel(x, y)) < 100;
  }
  EXPECT_TRUE(dark);
}

TEST_F(MainWindowTest, LineToolsAndRectangleAppendTheirCommands) {
  press("lb1");
  click(2, 3);
  click(10, 3);
  press("lb3");
  click(2, 6);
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
  EXPECT_EQ(form_->document().grid().at(4, 6), '+');
}

TEST_F(MainWindowTest, RowToolAppendsItsCommand) {
  press("InsertRowB");
  click(5, 4);
  press("DeleteColB");
  click(7, 1);
  EXPECT_EQ(commands(), (CommandList{"IROW:4", "DCOL:7"}));
}

TEST_F(MainWindowTest, ExportWritesTheRowsAndTheTrailer) {
  click(3, 1);  // "[]" at (3, 1)
  form_->saveName = QString::fromStdString((folder_ / "drawing.txt").string());
  form_->saveAsciiAs();
  std::string expected = "\r\n   []\r\n";
  for (int r = 2; r < 36; ++r) expected += "\r\n";
  expected += trailerLine() + "\r\n";
  EXPECT_EQ(readFile(folder_ / "drawing.txt").bytes, expected);
  EXPECT_FALSE(form_->editor().hasUnsavedChanges());
}

TEST_F(MainWindowTest, CtrlEOpensTheExportDialogOverTheDrawingAndSavesThroughTheFileQuestion) {
  click(3, 1);  // "[]" at (3, 1)
  form_->saveName = QString::fromStdString((folder_ / "drawing.txt").string());
  writeFileAtomically(folder_ / "drawing.txt", "old");
  bool shown = false;
  form_->onExport = [&](ExportDialog& dialog) {
    shown = true;
    EXPECT_EQ(dialog.result(), exportText(form_->document().grid()));
    dialog.findChild<QComboBox*>("crop")->setCurrentIndex(1);
    host_.answer = Answer::No;  // keep the old file
    dialog.saveClicked();
    EXPECT_EQ(readFile(folder_ / "drawing.txt").bytes, "old");
    host_.answer = Answer::Yes;
    dialog.saveClicked();
  };
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  QTest::keyClick(form_.get(), Qt::Key_E, Qt::ControlModifier);
  ASSERT_TRUE(shown);
  EXPECT_EQ(host_.questions.size(), 2u);
  EXPECT_EQ(readFile(folder_ / "drawing.txt").bytes, "[]\r\n" + trailerLine() + "\r\n");
  // An export is not the circuit: closing still asks about the drawing.
  EXPECT_TRUE(form_->editor().hasUnsavedChanges());
}

TEST_F(MainWindowTest, CircuitSaveAndOpenRoundTrip) {
  click(3, 1);
  click(8, 5);
  const CommandList drawn = commands();
  form_->saveName = QString::fromStdString((folder_ / "c.obx").string());
  form_->saveCircuitAs();
  EXPECT_FALSE(form_->editor().hasUnsavedChanges());
  // Saving over it asks; No leaves the file as it was.
  click(9, 9);
  form_->saveCircuitAs();
  ASSERT_EQ(host_.questions.size(), 1u);
  EXPECT_EQ(readFile(folder_ / "c.obx").bytes, drawn.toText());
  form_->openName = form_->saveName;
  host_.saveChoice = SaveChoice::Discard;  // the unsaved press at (9, 9)
  form_->openCircuit();
  EXPECT_EQ(commands(), drawn);
  EXPECT_EQ(form_->document().grid().at(9, 9), 0);
}

TEST_F(MainWindowTest, CopyPutsTheDrawingOnTheClipboard) {
  click(3, 1);
  form_->copyDrawing();
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QString::fromStdString("\r\n   []\r\n" + trailerLine() + "\r\n"));
}

TEST_F(MainWindowTest, LanguageSwitchRewritesLineOneAndKeepsABackup) {
  const std::string before = readFile(folder_ / "menu.ini").bytes;
  form_->chooseLanguage(2);
  EXPECT_EQ(readFile(folder_ / "menu.bak").bytes, before);
  std::string after = before;
  after.replace(0, 10, "language=2");
  EXPECT_EQ(readFile(folder_ / "menu.ini").bytes, after);
  ASSERT_EQ(host_.messages.size(), 1u);
}

TEST_F(MainWindowTest, LanguageSwitchWritesTheUsersCopyAndLeavesTheInstalledFile) {
  const fs::path user = folder_ / "user" / "ombrex";
  form_ = std::make_unique<TestWindow>(DataFolders(user, {user, folder_}));
  form_->setScriptedHost(&host_);
  const std::string installed = readFile(folder_ / "menu.ini").bytes;
  std::string second = installed;
  second.replace(0, 10, "language=2");
  std::string third = installed;
  third.replace(0, 10, "language=3");

  form_->chooseLanguage(2);
  EXPECT_EQ(readFile(user / "menu.bak").bytes, installed);
  EXPECT_EQ(readFile(user / "menu.ini").bytes, second);
  form_->chooseLanguage(3);  // now the user's copy is the one read
  EXPECT_EQ(readFile(user / "menu.bak").bytes, second);
  EXPECT_EQ(readFile(user / "menu.ini").bytes, third);
  EXPECT_EQ(readFile(folder_ / "menu.ini").bytes, installed);
  EXPECT_FALSE(fs::exists(folder_ / "menu.bak"));
}

TEST_F(MainWindowTest, ALanguageSwitchThatCannotBeSavedKeepsTheProgramAndTheDrawing) {
  click(10, 4);
  fs::remove(folder_ / "menu.ini");
  bool quit = false;
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&quit] { quit = true; });
  form_->chooseLanguage(2);
  QCoreApplication::processEvents();
  EXPECT_FALSE(quit);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(commands().size(), 1u);
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_NE(host_.messages[0].find("holds only until the program ends"), std::string::npos);
  EXPECT_EQ(host_.messages[0].find("Program terminates"), std::string::npos);
}

TEST_F(MainWindowTest, AnImportOfManyBadLinesGivesOneReportWithTheCount) {
  std::string asc = "Version 4\nWIRE 32 64 96 64\n";
  for (int i = 0; i < 10000; ++i) asc += "WIRE 0 0 x 0\n";
  writeFileAtomically(folder_ / "bad.asc", asc);
  form_->openName = QString::fromStdString((folder_ / "bad.asc").string());
  form_->importSchematic();
  ASSERT_EQ(host_.messages.size(), 2u);  // the notice of the first import, then the report
  const std::string& report = host_.messages[1];
  EXPECT_EQ(report.rfind("bad.asc: 10000 Meldungen", 0), 0u) << report.substr(0, 80);
  EXPECT_NE(report.find("Line 3: WIRE 0 0 x 0"), std::string::npos);
  EXPECT_NE(report.find("Line 10002: WIRE 0 0 x 0"), std::string::npos);
  EXPECT_EQ(commands().size(), 1u);
}

// "Don't show again" quiets the parts not found, nothing else; a refused import changes
// nothing, whichever import it is.
TEST_F(MainWindowTest, DontShowAgainKeepsFileErrorsAndARefusedImportChangesNothing) {
  const std::string missing = "Version 4\nWIRE 32 64 96 64\nSYMBOL nosuch 80 48 R0\n";
  writeFileAtomically(folder_ / "missing.asc", missing + "SYMBOL other 80 96 R0\n");
  form_->openName = QString::fromStdString((folder_ / "missing.asc").string());
  host_.tickDontShowAgain = true;
  host_.saveChoice = SaveChoice::Discard;
  form_->importSchematic();
  ASSERT_EQ(host_.silenceOffered, std::vector<bool>{true});
  EXPECT_NE(host_.messages.back().find("Couldn't find nosuch"), std::string::npos);

  // A drawing of its own, from a circuit file, with an unsaved change.
  writeFileAtomically(folder_ / "mine.obx", "text:mine,0,0\r\n");
  form_->openName = QString::fromStdString((folder_ / "mine.obx").string());
  form_->openCircuit();
  click(10, 4);
  const CommandList before = commands();
  const Grid grid = form_->document().grid();
  ASSERT_TRUE(form_->editor().hasUnsavedChanges());

  writeFileAtomically(folder_ / "huge.asc", "Version 4\n" + std::string(kMaxAscFileBytes, ' '));
  writeFileAtomically(folder_ / "picture.asc", "\x89PNG\r\n\x1a\n");
  fs::create_directories(folder_ / "folder.asc");
  struct Case {
    const char* file;
    const char* said;
  };
  const Case cases[] = {{"huge.asc", "huge.asc"},
                        {"picture.asc", "is not an LTspice schematic"},
                        {"folder.asc", "folder.asc"}};
  for (const Case& c : cases) {
    for (const bool fitted : {false, true}) {
      SCOPED_TRACE(std::string(c.file) + (fitted ? " fitted" : " exact"));
      host_.messages.clear();
      form_->openName = QString::fromStdString((folder_ / c.file).string());
      fitted ? form_->importSchematicFitted() : form_->importSchematic();
      ASSERT_EQ(host_.messages.size(), 1u);
      EXPECT_NE(host_.messages[0].find(c.said), std::string::npos) << host_.messages[0];
      EXPECT_EQ(commands(), before);
      EXPECT_EQ(form_->document().grid(), grid);
      EXPECT_TRUE(form_->editor().hasUnsavedChanges());
      EXPECT_TRUE(form_->findChild<QAction*>("size1")->isChecked());
      form_->saveName.clear();
      form_->saveCircuitAs();
      EXPECT_TRUE(form_->suggestedName.endsWith("mine.obx")) << form_->suggestedName.toStdString();
    }
  }

  // A later import leaves out the parts not found and still says what else went wrong.
  writeFileAtomically(folder_ / "bad.asc", missing + "WIRE 0 0 x 0\n");
  host_.messages.clear();
  form_->openName = QString::fromStdString((folder_ / "bad.asc").string());
  form_->importSchematic();
  ASSERT_FALSE(host_.messages.empty());
  for (const std::string& message : host_.messages) {
    EXPECT_EQ(message.find("Couldn't find"), std::string::npos) << message;
  }
  EXPECT_NE(host_.messages[0].find("WIRE 0 0 x 0"), std::string::npos) << host_.messages[0];
}

TEST_F(MainWindowTest, CloseAsksOnlyWithUnsavedChanges) {
  EXPECT_TRUE(form_->close());
  EXPECT_TRUE(host_.questions.empty());
  form_->show();
  click(3, 3);
  host_.saveChoice = SaveChoice::Cancel;
  EXPECT_FALSE(form_->close());
  ASSERT_EQ(host_.questions.size(), 1u);
  EXPECT_EQ(host_.questions[0],
            "Ungespeicherte Änderungen an unnamed.obx speichern?\r"
            "Save the unsaved changes to unnamed.obx?");
  host_.saveChoice = SaveChoice::Discard;
  EXPECT_TRUE(form_->close());
}

// Words of a PDF with their boxes, as poppler's pdftotext -bbox reports them (points).
struct PdfWord {
  std::string text;
  double xMin = 0, yMin = 0;
};
std::vector<PdfWord> pdfWords(const fs::path& pdf) {
  const fs::path html = pdf.string() + ".html";
  const std::string command = "pdftotext -bbox '" + pdf.string() + "' '" + html.string() + "'";
  if (std::system(command.c_str()) != 0) return {};
  const QString text = QString::fromStdString(readFile(html).bytes);
  static const QRegularExpression word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
  std::vector<PdfWord> words;
  for (auto match = word.globalMatch(text); match.hasNext();) {
    const auto m = match.next();
    words.push_back(
        {m.captured(3).toStdString(), m.captured(1).toDouble(), m.captured(2).toDouble()});
  }
  return words;
}

TEST_F(MainWindowTest, PrintsTheHeaderAndEveryRowAtItsPlace) {
  click(3, 1);  // "[]" at (3, 1)
  click(0, 5);  // "[]" at (0, 5)
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const fs::path pdf = folder_ / "print.pdf";
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  ASSERT_TRUE(form_->printTo(printer));
  const std::vector<PdfWord> words = pdfWords(pdf);
  ASSERT_FALSE(words.empty()) << "pdftotext found no text";
  const double pt = 72.0 / printer.resolution();  // printer pixels to points
  const int h = static_cast<int>(std::lround(10.0 * printer.resolution() / 72.0));
  auto find = [&](const std::string& text) {
    for (const auto& w : words)
      if (w.text == text) return w;
    ADD_FAILURE() << "no word " << text;
    return PdfWord{};
  };
  // The header ends with the circuit file name; its top is at y = 50.
  const PdfWord name = find("unnamed.obx");
  EXPECT_NEAR(name.yMin, 50 * pt, 2.0);
  // Rows at (200, 100 + r x (h + 10)); blank rows keep their place.
  std::vector<PdfWord> boxes;
  for (const auto& w : words)
    if (w.text == "[]") boxes.push_back(w);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NEAR(boxes[0].yMin, (100 + 1 * (h + 10)) * pt, 2.0);
  EXPECT_NEAR(boxes[1].yMin, (100 + 5 * (h + 10)) * pt, 2.0);
  EXPECT_NEAR(boxes[1].xMin, 200 * pt, 1.0);
  EXPECT_GT(boxes[0].xMin, boxes[1].xMin);  // three blank columns stay
}

TEST_F(MainWindowTest, PrintHeaderKeepsRussianNamesAndANonLatinPath) {
  const QString path =
      QString::fromUtf8("/home/\u044e\u0440\u0438\u0439/\u0441\u0445\u0435\u043c\u0430.obx");
  const QString header =
      printHeader(QDateTime(QDate(2026, 12, 15), QTime(9, 5)), path, QLocale(QLocale::Russian));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const fs::path pdf = folder_ / "header.pdf";
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  ASSERT_TRUE(printDrawing(printer, form_->printFont(), form_->document().grid(), header));
  std::set<QString> words;
  for (const PdfWord& word : pdfWords(pdf)) words.insert(QString::fromStdString(word.text));
  ASSERT_FALSE(words.empty()) << "pdftotext found no text";
  EXPECT_TRUE(
      words.count(QString::fromUtf8("\u0432\u0442\u043e\u0440\u043d\u0438\u043a,")));  // Tuesday
  EXPECT_TRUE(words.count(path)) << header.toStdString();
}

TEST_F(MainWindowTest, ImportsAnLTspiceFileAndReplaysIt) {
  const fs::path asc = folder_ / "two.asc";
  writeFileAtomically(
      asc,
      "Version 4\nSHEET 1 880 680\nWIRE 32 64 96 64\nWIRE 96 64 96 128\nSYMBOL res 80 48 R0\n");
  form_->openName = QString::fromStdString(asc.string());
  form_->importSchematic();
  ASSERT_GE(commands().size(), 3u);
  EXPECT_EQ(commands()[0].substr(0, 9), "line:0,6,");  // the leftmost wire end lands in column 6
  ASSERT_FALSE(host_.messages.empty());
  EXPECT_NE(host_.messages[0].find("This feature is new"), std::string::npos);
  // The notice comes once per run.
  const std::size_t shown = host_.messages.size();
  form_->importSchematic();
  EXPECT_EQ(host_.messages.size(), shown);
}

// --- Focus, keys and the pointer as a Linux desktop user expects them. The window is larger
// than the drawing, so there is an empty margin around the surface.
class WindowInputTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    form_->resize(1400, 1000);
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }
  QLineEdit* textEdit() { return form_->findChild<QLineEdit*>("textedit"); }
  // A point of the scroll box's viewport right of the drawing.
  void moveIntoMargin() {
    QWidget* viewport = form_->findChild<QScrollArea*>("SB")->viewport();
    QTest::mouseMove(viewport, QPoint(form_->surface()->width() + 40, 20));
  }
  bool showsGrid(int column, int row) {
    const Document& d = form_->document();
    return d.screen.cell(column, row) == ScreenCell{d.grid().at(column, row), Ink::Normal};
  }
};

TEST_F(WindowInputTest, LeavingTheSurfaceIntoTheMarginTakesThePreviewAwayAndFlushesTypedText) {
  QTest::mouseMove(form_->surface(), cellPoint(10, 4));
  EXPECT_FALSE(showsGrid(10, 4));
  moveIntoMargin();
  EXPECT_TRUE(showsGrid(10, 4));

  QTest::mouseClick(form_->findChild<QPushButton*>("editModeB"), Qt::LeftButton);
  click(3, 2);
  QTest::keyClicks(form_.get(), "ab");
  EXPECT_TRUE(commands().empty());
  moveIntoMargin();
  EXPECT_EQ(commands(), (CommandList{"text:ab,3,2"}));
}

TEST_F(WindowInputTest, TextEditGetsItsCharactersInEditorMode) {
  QTest::mouseClick(form_->findChild<QPushButton*>("editModeB"), Qt::LeftButton);
  click(3, 2);
  textEdit()->setFocus();
  textEdit()->clear();
  QTest::keyClicks(textEdit(), "Q1");
  QTest::keyClick(textEdit(), Qt::Key_Backspace);
  EXPECT_EQ(textEdit()->text(), "Q");
  EXPECT_EQ(form_->document().grid().at(3, 2), 0);
}

TEST_F(WindowInputTest, ExtraMouseButtonsDrawNothing) {
  for (const Qt::MouseButton button : {Qt::BackButton, Qt::ForwardButton, Qt::ExtraButton3}) {
    QTest::mouseClick(form_->surface(), button, {}, cellPoint(10, 4));
  }
  EXPECT_TRUE(commands().empty());
  EXPECT_FALSE(form_->editor().hasUnsavedChanges());
}

TEST_F(WindowInputTest, APressOnTheDrawingLeavesTheFocusWhereItWas) {
  textEdit()->setFocus();
  click(10, 4);
  EXPECT_EQ(QApplication::focusWidget(), textEdit());
  // So "r" is typed into the box instead of turning the symbol.
  textEdit()->clear();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_R);
  EXPECT_EQ(textEdit()->text(), "r");
  click(20, 4);
  EXPECT_EQ(commands().back(), "comp:1,1,20,4,n,Box (res)");

  QWidget* list = form_->findChild<QListWidget*>("ListBox1");
  list->setFocus();
  click(10, 10);
  EXPECT_EQ(QApplication::focusWidget(), list);
}

TEST_F(WindowInputTest, ReturnInTheTextBoxArmsTheTextTool) {
  textEdit()->setFocus();
  textEdit()->setText("Q1");
  QTest::keyClick(textEdit(), Qt::Key_Return);
  EXPECT_EQ(form_->editor().tool(), Tool::Text);
  click(5, 5);
  EXPECT_EQ(commands(), (CommandList{"text:Q1,5,5"}));
}

TEST_F(WindowInputTest, UndoCopyAndPasteActOnTheDrawingWhileATextBoxHasTheFocus) {
  // A label typed, armed with Return and placed: the focus stays in the box.
  textEdit()->setFocus();
  textEdit()->setText("R5");
  QTest::keyClick(textEdit(), Qt::Key_Return);
  click(5, 5);
  ASSERT_EQ(commands(), (CommandList{"text:R5,5,5"}));
  ASSERT_TRUE(textEdit()->hasFocus());
  QGuiApplication::clipboard()->setText("x");
  QTest::keyClick(textEdit(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("\r\n")) << "the drawing's copy";
  QTest::keyClick(textEdit(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(commands().empty()) << "the label is taken back";
  EXPECT_EQ(textEdit()->text(), "R5") << "the box's text stays";
  QTest::keyClick(textEdit(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(commands(), (CommandList{"text:R5,5,5"}));
  QTest::keyClick(form_->findChild<QLineEdit*>("symbolFilter"), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(form_->editor().tool(), Tool::Paste) << "paste mode with the clipboard's text";
}

TEST_F(MainWindowTest, EveryButtonOfTheHintListGetsItsHint) {
  std::vector<std::string> menu = {"language=1", "<1=Deutsch>"};
  for (int i = 0; i < kCaptionLines; ++i) menu.push_back("c" + std::to_string(i));
  menu.push_back("<SpeedButton.hints>");
  for (int i = 0; i < 17; ++i) menu.push_back("hint " + std::to_string(i));
  writeFileAtomically(folder_ / "menu.ini", joinLinesCrLf(menu));
  TestWindow form(folder_);
  std::set<QString> hints;
  for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
    if (button->toolTip().startsWith("hint ")) hints.insert(button->toolTip());
  }
  EXPECT_EQ(hints.size(), 17u);
  EXPECT_EQ(form.findChild<QPushButton*>("editModeB")->toolTip(), "hint 15");
}

// Each menu of the bar as one text: its title, then its items ("-" for a separator).
std::vector<QString> menuCaptions(const QMainWindow& form) {
  std::vector<QString> menus;
  for (const QAction* menu : form.menuBar()->actions()) {
    QString text = menu->text();
    for (const QAction* item : menu->menu()->actions()) {
      text += " | " + (item->isSeparator() ? QString("-") : item->text());
    }
    menus.push_back(text);
  }
  return menus;
}

// A user's own menu.ini from an earlier release shadows the installed one: the numbered lines
// alone, or with Export and the fitted import among them.
TEST_F(MainWindowTest, LanguageFilesOfEveryReleaseGiveEveryMenuItsCaption) {
  const fs::path language = fs::path(OMBREX_FIXTURES) / "language";
  const fs::path files[] = {language / "menu-numbered.ini",
                            language / "menu-export-fitted-numbered.ini",
                            fs::path(OMBREX_DATA) / "menu.ini"};
  fs::copy_file(folder_ / "component1.ini", folder_ / "component2.ini");
  struct Expected {
    int language;
    QStringList file;
    QString redo, editorHint;
  };
  const Expected expected[] = {
      {1,
       {"&Datei",
        "&Neu...",
        "-",
        "Circuit öffnen...",
        "&Zuletzt geöffnet",
        "Circuit &speichern",
        "Circuit speichern unter...",
        "-",
        "ASCII ö&ffnen",
        "ASCII speichern &unter...",
        "&Exportieren...",
        "-",
        "Import *.asc  (LTSpice)",
        "Import *.asc eingepasst (LTSpice)...",
        "LTspice-Schaltplan exportieren (.asc)...",
        "-",
        "Drucken...",
        "Druckereinstellungen...",
        "-",
        "&Beenden"},
       "Wiederholen (Redo)",
       "Editor: Text direkt auf die Zeichenfläche schreiben"},
      {2,
       {"&File",
        "&New...",
        "-",
        "Open circuit...",
        "&Recent files",
        "&Save circuit",
        "Save circuit as...",
        "-",
        "&Open ASCII",
        "Save ASCII &as...",
        "&Export...",
        "-",
        "Import *.asc  (LTspice)",
        "Import *.asc fitted (LTspice)...",
        "Export LTspice schematic (.asc)...",
        "-",
        "Print...",
        "Printer setup...",
        "-",
        "E&xit"},
       "Redo the step undone... (Redo)",
       "Editor: type text straight onto the drawing"},
  };
  for (const Expected& e : expected) {
    std::vector<QString> first;
    for (const fs::path& file : files) {
      SCOPED_TRACE(file.filename().string() + " language " + std::to_string(e.language));
      writeFileAtomically(folder_ / "menu.ini",
                          withLanguageNumber(readFile(file).bytes, e.language));
      TestWindow form(folder_);
      const std::vector<QString> menus = menuCaptions(form);
      ASSERT_GE(menus.size(), 3u);
      EXPECT_EQ(menus[0], e.file.join(" | "));
      EXPECT_EQ(menus[2].section(" | ", 2, 2), e.redo) << menus[2].toStdString();
      EXPECT_EQ(form.findChild<QPushButton*>("editModeB")->toolTip(), e.editorHint);
      // Every other menu and item alike, the View menu included.
      if (first.empty()) first = menus;
      EXPECT_EQ(menus, first);
    }
  }
}

// --- The canvas: preview ink, zoom as a view scale, remembered view settings.
TEST_F(MainWindowTest, ThePreviewHasItsOwnInkUntilPlaced) {
  QTest::mouseMove(form_->surface(), cellPoint(10, 4));
  EXPECT_EQ(form_->document().screen.cell(10, 4), (ScreenCell{'[', Ink::Preview}));
  click(10, 4);
  EXPECT_EQ(form_->document().screen.cell(10, 4), (ScreenCell{'[', Ink::Normal}));
}

TEST_F(MainWindowTest, ZoomScalesTheViewOnlyAndStaysWithinItsRange) {
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  DrawingSurface* surface = form_->surface();
  const QSize at100 = surface->size();
  QTest::keyClick(form_.get(), Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_GT(surface->zoom(), 100);
  QTest::keyClick(form_.get(), Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(surface->zoom(), 100);
  for (int i = 0; i < 20; ++i) QTest::keyClick(form_.get(), Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(surface->zoom(), DrawingSurface::kMinZoom);
  // Ctrl+wheel over the surface zooms in, one step a notch, up to the largest zoom.
  for (int i = 0; i < 20; ++i) {
    const QPointF at(5, 5);
    QWheelEvent wheel(at, surface->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(surface, &wheel);
  }
  EXPECT_EQ(surface->zoom(), DrawingSurface::kMaxZoom);

  form_->setZoom(200);
  EXPECT_EQ(surface->size(), QSize(2 * (at100.width() - 2) + 2, 2 * (at100.height() - 2) + 2));
  // Presses land in the cell under the pointer, and every command is the one drawn at 100 %:
  // a direction line, which depends on the cell's pixel size, replays to the same cells.
  const CellMetrics m = form_->document().metrics;
  auto zoomedClick = [&](int column, int row) {
    const QPoint p(2 * column * m.width + m.width, 2 * row * m.height + m.height);
    QTest::mouseMove(surface, p);
    QTest::mouseClick(surface, Qt::LeftButton, {}, p);
  };
  zoomedClick(10, 4);
  press("SpeedButton1");
  zoomedClick(30, 20);
  zoomedClick(41, 25);
  ASSERT_EQ(commands(), (CommandList{"comp:1,1,10,4,n,Box (res)", "DirL:0,30,20,41,25"}));
  const Grid drawn = form_->document().grid();
  form_->redraw();
  for (int c = 0; c < 72; ++c) {
    for (int r = 0; r < 36; ++r)
      ASSERT_EQ(form_->document().grid().at(c, r), drawn.at(c, r)) << c << "," << r;
  }
}

TEST_F(MainWindowTest, ZoomGridLinesAndGeometryAreRememberedBetweenRuns) {
  form_->setZoom(200);
  form_->setGridLinesShown(false);
  form_->resize(900, 640);
  ASSERT_TRUE(form_->close());
  form_ = std::make_unique<TestWindow>(folder_);
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  EXPECT_EQ(form_->surface()->zoom(), 200);
  EXPECT_FALSE(form_->surface()->gridLinesShown());
  EXPECT_EQ(form_->size(), QSize(900, 640));
}

TEST_F(MainWindowTest, FitsASmallScreen) {
  const QSize smallest = form_->minimumSizeHint();
  EXPECT_LE(smallest.width(), 1024);
  EXPECT_LE(smallest.height(), 600);
}

TEST_F(MainWindowTest, TheSymbolListAndToolGlyphsArriveRightAfterTheFirstPaint) {
  TestWindow window(folder_);
  window.setScriptedHost(&host_);
  auto* list = window.findChild<QListWidget*>("ListBox1");
  window.show();
  // A tool chosen before the list is filled stays chosen: filling is not a pick.
  QTest::mouseClick(window.findChild<QToolButton*>("lb1"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([list] { return list->count() == 1; }));
  EXPECT_EQ(list->item(0)->text(), "Box (res)");
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(window.editor().tool(), Tool::StraightLine);
  for (const char* name : {"lb1", "SpeedButton8", "e1"}) {
    EXPECT_FALSE(window.findChild<QToolButton*>(name)->icon().isNull()) << name;
  }
  EXPECT_TRUE(window.findChild<QLineEdit*>("symbolFilter")->isClearButtonEnabled());
}

TEST_F(MainWindowTest, SymbolFilterHidesOtherNamesAndEnterChoosesTheFirstMatch) {
  SymbolTable table;
  for (const char* name : {"Widerstand (res)", "Kondensator (cap)", "Elko (polcap)"}) {
    Symbol symbol;
    symbol.name = name;
    for (auto& block : symbol.blocks) block.set(0, 0, name[0]);
    table.append(symbol);
  }
  writeFileAtomically(folder_ / "component1.ini", formatLibrary(table));
  form_->reloadLibrary();
  auto* filter = form_->findChild<QLineEdit*>("symbolFilter");
  auto* list = form_->findChild<QListWidget*>("ListBox1");
  filter->setFocus();
  QTest::keyClicks(filter, "CAP");
  EXPECT_EQ(filter->text(), "CAP");  // typed letters reach the box, not the drawing
  EXPECT_TRUE(list->item(0)->isHidden());
  EXPECT_FALSE(list->item(1)->isHidden());
  EXPECT_FALSE(list->item(2)->isHidden());
  QTest::keyClick(filter, Qt::Key_Return);
  click(4, 4);
  // The symbol keeps its library number.
  EXPECT_EQ(commands().back(), "comp:2,1,4,4,n,Kondensator (cap)");
}

// The fitted import switches the drawing to the size it chose, and the size menu follows.
TEST_F(MainWindowTest, FittedImportSwitchesToTheSizeThatHoldsTheSchematic) {
  const fs::path asc = folder_ / "wide.asc";
  writeFileAtomically(asc, "Version 4\nWIRE 0 64 700 64\nSYMBOL res 80 48 R90\n");
  form_->openName = QString::fromStdString(asc.string());
  form_->importSchematicFitted();
  EXPECT_EQ(form_->document().grid().columns(), 100);
  EXPECT_EQ(form_->document().grid().rows(), 49);
  auto* size3 = form_->findChild<QAction*>("size3");
  ASSERT_NE(size3, nullptr);
  EXPECT_TRUE(size3->isChecked());
  EXPECT_TRUE(std::any_of(commands().begin(), commands().end(),
                          [](std::string_view c) { return c.starts_with("comp:1,2,"); }));
  EXPECT_TRUE(host_.messages.empty());  // no notice, and the part was found
}

TEST_F(MainWindowTest, UndoAndRedoWholeActionsFromTheKeyboard) {
  click(3, 3);
  click(20, 3);
  const CommandList two = commands();
  QTest::keyClick(form_.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(commands(), CommandList{two[0]});
  EXPECT_EQ(form_->document().grid().at(20, 3), 0);
  QTest::keyClick(form_.get(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(commands(), two);
  QTest::keyClick(form_.get(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(form_.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(commands(), two);
  EXPECT_EQ(form_->document().grid().at(20, 3), '[');
}

TEST_F(MainWindowTest, ExitAndOpeningAskBeforeUnsavedWorkIsDropped) {
  // An import changes the list without a press: the flag follows the change all the same.
  const fs::path asc = folder_ / "one.asc";
  writeFileAtomically(asc, "Version 4\nSHEET 1 880 680\nWIRE 32 64 96 64\n");
  form_->openName = QString::fromStdString(asc.string());
  form_->importSchematic();
  ASSERT_FALSE(commands().empty());
  const CommandList imported = commands();

  QAction* exit = form_->menuBar()->actions().front()->menu()->actions().back();
  exit->trigger();
  EXPECT_TRUE(form_->isVisible()) << "File > Exit asks like the close box";
  ASSERT_EQ(host_.questions.size(), 1u);
  EXPECT_EQ(host_.questions.back().caption, "save changes");

  const fs::path obx = folder_ / "other.obx";
  writeFileAtomically(obx, "text:other,0,0\r\n");
  form_->openName = QString::fromStdString(obx.string());
  form_->openCircuit();
  form_->importSchematic();
  form_->openFile(QString::fromStdString(obx.string()));
  ASSERT_EQ(host_.questions.size(), 4u);
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(host_.questions[i].caption, "save changes");
  EXPECT_EQ(commands(), imported) << "Cancel keeps the drawing";
  host_.saveChoice = SaveChoice::Discard;
  form_->openCircuit();
  EXPECT_EQ(commands(), CommandList{"text:other,0,0"});
  EXPECT_FALSE(form_->editor().hasUnsavedChanges());
}

TEST_F(MainWindowTest, CommandWindowEditsAndDrawingBothSurvive) {
  click(3, 3);
  form_->showCommandWindow();
  auto* window = form_->findChild<CommandWindow*>();
  ASSERT_NE(window, nullptr);
  window->findChild<QCheckBox*>("EditManually")->setChecked(true);
  auto* memo = window->findChild<QPlainTextEdit*>("Memo2");
  memo->setPlainText("text:hand,1,1\n");
  // Drawing while the edit waits: the edit is applied first, then the press adds to it.
  click(20, 10);
  EXPECT_EQ(commands(), (CommandList{"text:hand,1,1", "comp:1,1,20,10,n,Box (res)"}));
  EXPECT_EQ(memo->toPlainText().toStdString(), "text:hand,1,1\ncomp:1,1,20,10,n,Box (res)\n");

  // Escape closes the window as the close box does, with the edit.
  memo->setPlainText("text:escaped,1,1\n");
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(commands(), CommandList{"text:escaped,1,1"});
  EXPECT_EQ(form_->document().grid().at(1, 1), 'e');
  // The hand edit is one action.
  form_->undo();
  EXPECT_EQ(commands(), (CommandList{"text:hand,1,1", "comp:1,1,20,10,n,Box (res)"}));
}

TEST_F(MainWindowTest, AsciiFilesThatCannotBeReadChangeNothing) {
  click(3, 3);
  const CommandList before = commands();
  const Grid grid = form_->document().grid();
  form_->openName = QString::fromStdString((folder_ / "missing.txt").string());
  form_->openAscii();
  EXPECT_EQ(commands(), before);
  EXPECT_EQ(form_->document().grid(), grid);
  form_->loadAndPaste();
  EXPECT_NE(form_->editor().tool(), Tool::Paste);
  ASSERT_EQ(host_.messages.size(), 2u) << "each read is reported";
  EXPECT_TRUE(host_.questions.empty()) << "nothing to discard, nothing asked";
}

TEST_F(MainWindowTest, APreviewClosedUnconfirmedStillReplacesThePasteBuffer) {
  const fs::path text = folder_ / "block.txt";
  writeFileAtomically(text, "AB\r\nCD\r\n");
  form_->openName = QString::fromStdString(text.string());
  QTimer::singleShot(50, [] {
    if (QWidget* preview = QApplication::activeModalWidget()) preview->close();
  });
  form_->loadAndPaste();
  EXPECT_NE(form_->editor().tool(), Tool::Paste);
  EXPECT_EQ(form_->editor().pasteBuffer(), (PasteBuffer{"AB", "CD"}));
}

TEST_F(MainWindowTest, OpensAFileNamedOnTheCommandLineByItsKind) {
  const fs::path obx = folder_ / "start.obx";
  writeFileAtomically(obx, "text:started,2,2\r\n");
  form_->openFile(QString::fromStdString(obx.string()));
  EXPECT_EQ(commands(), CommandList{"text:started,2,2"});
  EXPECT_FALSE(form_->editor().hasUnsavedChanges());

  const fs::path text = folder_ / "start.txt";
  writeFileAtomically(text, "x y\r\n");
  form_->openFile(QString::fromStdString(text.string()));
  EXPECT_EQ(commands(), (CommandList{"text:x,0,0", "text:y,2,0"}));

  host_.answer = Answer::Yes;
  form_->openFile(QString::fromStdString((folder_ / "absent.obx").string()));
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(commands(), (CommandList{"text:x,0,0", "text:y,2,0"})) << "nothing read, nothing lost";
}

TEST_F(MainWindowTest, ADrawingLargerThanTheActiveSizeOpensAtTheSizeThatHoldsIt) {
  // A part at (85,40), drawn at 100 x 49, opened at 72 x 36.
  const fs::path obx = folder_ / "wide.obx";
  writeFileAtomically(obx, "comp:1,1,85,40,n,Resistor\r\n");
  form_->openFile(QString::fromStdString(obx.string()));
  const Grid& grid = form_->document().grid();
  EXPECT_EQ(grid.columns(), 100);
  EXPECT_EQ(grid.rows(), 49);
  EXPECT_TRUE(form_->findChild<QAction*>("size3")->isChecked());
  EXPECT_TRUE(form_->statusBar()->currentMessage().contains("100 x 49"));
  EXPECT_TRUE(host_.messages.empty());

  // One that does not fit even 200 x 70 is said.
  writeFileAtomically(obx, "text:x,5,70\r\n");
  form_->openFile(QString::fromStdString(obx.string()));
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_NE(host_.messages[0].find("200 x 70"), std::string::npos);
}

TEST_F(MainWindowTest, OpeningSaysWhatItCannotTakeAndWhatItChanged) {
  writeFileAtomically(folder_ / "start.txt", "kept\r\n");
  form_->openFile(QString::fromStdString((folder_ / "start.txt").string()));
  const CommandList kept = commands();
  host_.saveChoice = SaveChoice::Discard;

  // A pipe whose writer never writes would stop the window: it is refused at once.
  const fs::path pipe = folder_ / "pipe.txt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const int writer = ::open(pipe.c_str(), O_RDWR);
  form_->openFile(QString::fromStdString(pipe.string()));
  ::close(writer);
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_NE(host_.messages[0].find("is a pipe, not a file"), std::string::npos);
  EXPECT_EQ(commands(), kept);

  // Control bytes of a text file never reach a command; the status bar counts the "?".
  writeFileAtomically(folder_ / "tabs.txt", "a\tb\x01\r\n");
  form_->openFile(QString::fromStdString((folder_ / "tabs.txt").string()));
  EXPECT_EQ(commands(), (CommandList{"text:a,0,0", "text:b?,8,0"}));
  EXPECT_NE(form_->statusBar()->currentMessage().indexOf("1 control character replaced"), -1)
      << form_->statusBar()->currentMessage().toStdString();

  // A hard-linked circuit whose in-place save was cut short: opening it says so and names the
  // old content's copy.
  const fs::path obx = folder_ / "linked.obx";
  writeFileAtomically(obx, std::string(1000, 'o'));
  fs::create_hard_link(obx, folder_ / "twin.obx");
  failSaveWritesAfterForTesting(1500);
  EXPECT_TRUE(writeFileAtomically(obx, std::string(3000, 'n')).has_value());
  failSaveWritesAfterForTesting(std::nullopt);
  form_->openFile(QString::fromStdString(obx.string()));
  ASSERT_EQ(host_.messages.size(), 2u);
  EXPECT_NE(host_.messages[1].find("the last save of this file was interrupted"), std::string::npos)
      << host_.messages[1];
  EXPECT_NE(host_.messages[1].find(".linked.obx.ombrex-backup-"), std::string::npos);

  // A circuit longer than a drawing can hold is refused whole, so no save can write its first
  // lines over it: the message counts its lines, the drawing stays.
  form_->openFile(QString::fromStdString((folder_ / "start.txt").string()));
  std::string lines;
  for (int i = 0; i < 70000; ++i) lines += "char:43,1,1\r\n";
  const fs::path longFile = folder_ / "long.obx";
  writeFileAtomically(longFile, lines);
  form_->openFile(QString::fromStdString(longFile.string()));
  EXPECT_NE(host_.messages.back().find("has 70000 lines; a drawing holds at most 65536"),
            std::string::npos)
      << host_.messages.back();
  EXPECT_EQ(commands(), kept);
}

TEST_F(MainWindowTest, AKilledRunOffersItsDrawingAtTheNextStart) {
  // Another run (this test program as a window of its own) draws (an ASCII file opened as from
  // the command line), writes its recovery file soon after, and is killed.
  const fs::path text = folder_ / "lost.txt";
  writeFileAtomically(text, "lost work\r\n");
  const QString folder = RecoveryFile::folder();
  QDir(folder).removeRecursively();
  QProcess run;
  run.setProgram(QCoreApplication::applicationFilePath());
  run.setArguments({kRecoveryRun, QString::fromStdString(folder_.string()),
                    QString::fromStdString(text.string())});
  run.start();
  ASSERT_TRUE(run.waitForStarted());
  QString file;
  for (int i = 0; i < 300 && file.isEmpty(); ++i) {
    QTest::qWait(50);
    const QStringList written = QDir(folder).entryList({"recovery-*.obx"});
    if (!written.isEmpty()) file = folder + "/" + written[0];
  }
  ASSERT_FALSE(file.isEmpty()) << "no recovery file written";
  QTest::qWait(200);
  ::kill(static_cast<pid_t>(run.processId()), SIGKILL);
  run.waitForFinished();

  form_->offerRecovery();
  ASSERT_EQ(host_.questions.size(), 1u);
  EXPECT_NE(host_.questions[0].find("Restore the drawing"), std::string::npos);
  EXPECT_EQ(commands(), (CommandList{"text:lost,0,0", "text:work,5,0"}));
  EXPECT_TRUE(form_->editor().hasUnsavedChanges());
  EXPECT_FALSE(QFileInfo::exists(file)) << "the dead run's file is taken over";

  // A clean exit leaves no recovery file behind.
  form_->recoveryFile().write();
  host_.saveChoice = SaveChoice::Discard;
  EXPECT_TRUE(form_->close());
  EXPECT_TRUE(QDir(folder).entryList({"recovery-*.obx"}).isEmpty());
}

// What a run finds in the recovery folder at its start. Each case leaves one file there; the
// ids are the random 16 digits a run names its files by, or a process id as earlier releases
// did.
TEST_F(MainWindowTest, RecoveryOffersWhatAGoneRunLeftAndKeepsWhatItCannotRead) {
  const QString folder = RecoveryFile::folder();
  const std::string pid = std::to_string(::getpid());
  std::string junk(100 * 1024, 'j');
  junk[500] = '\0';
  std::string longList;
  for (int i = 0; i < 70000; ++i) longList += "char:43,1,1\r\n";
  struct Case {
    const char* name;
    std::string id;
    std::string bytes;
    std::string lock;               // the lock file's bytes, none when empty
    std::string info;               // the .info file's bytes, none when empty
    std::vector<std::string> asks;  // in the question; no question when empty
    std::string says;               // in the message when the file is kept unread
  };
  const Case cases[] = {
      {"junk with a NUL", "0123456789abcdef", junk, "", "", {}, "is not a circuit file"},
      {"too long to replay", "00000000000000aa", longList, "", "", {}, "has 70000 lines"},
      // An earlier run with this run's process id (a container's) that died: its lock names
      // the same process, but nobody holds it.
      {"same process id",
       pid,
       "char:43,1,1\r\n",
       pid + "\nombrex\nhost\n",
       "",
       {"(unnamed, last changed ", ", 1 command)"},
       ""},
      {"named drawing",
       "00000000000000bb",
       "char:43,1,1\r\nchar:43,2,1\r\nchar:43,3,1\r\n",
       "",
       "file=/work/amp%20stage.obx\n",
       {"(/work/amp stage.obx, zuletzt geändert 2026-03-04 05:06, 3 Kommandos)",
        "(/work/amp stage.obx, last changed 2026-03-04 05:06, 3 commands)"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(folder).removeRecursively();
    fs::create_directories(folder.toStdString());
    const fs::path base = folder.toStdString() + "/recovery-" + c.id;
    const fs::path file = fs::path(base).concat(".obx");
    writeFileAtomically(file, c.bytes);
    if (!c.lock.empty()) writeFileAtomically(fs::path(base).concat(".lock"), c.lock);
    if (!c.info.empty()) writeFileAtomically(fs::path(base).concat(".info"), c.info);
    const QDateTime changed(QDate(2026, 3, 4), QTime(5, 6));
    QFile touched(QString::fromStdString(file.string()));
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(changed, QFileDevice::FileModificationTime));
    touched.close();
    form_->newDrawing();
    const CommandList before = commands();
    host_.questions.clear();
    host_.messages.clear();
    host_.recoveryChoice = RecoveryChoice::Discard;
    host_.answer = Answer::Yes;  // for good
    form_->offerRecovery();
    if (c.asks.empty()) {
      EXPECT_TRUE(host_.questions.empty());
      ASSERT_EQ(host_.messages.size(), 1u);
      const fs::path kept = folder.toStdString() + "/unreadable-" + c.id + ".obx";
      EXPECT_NE(host_.messages[0].find("It is kept: " + kept.string()), std::string::npos)
          << host_.messages[0];
      EXPECT_NE(host_.messages[0].find(c.says), std::string::npos) << host_.messages[0];
      EXPECT_EQ(readFile(kept).bytes, c.bytes) << "kept whole";
      EXPECT_EQ(commands(), before);
      // Told once: the next start does not offer it again.
      host_.messages.clear();
      form_->offerRecovery();
      EXPECT_TRUE(host_.messages.empty());
    } else {
      ASSERT_EQ(host_.questions.size(), 2u) << "offered, then discarded for good";
      for (const std::string& part : c.asks) {
        EXPECT_NE(host_.questions[0].find(part), std::string::npos) << host_.questions[0];
      }
      EXPECT_FALSE(fs::exists(file)) << "seen and declined";
    }
  }

  // A run that is alive keeps its file, though it has this run's process id: its lock is held.
  QDir(folder).removeRecursively();
  const CommandList drawing{"char:43,1,1"};
  RecoveryFile live([&drawing] { return RecoveryFile::Unsaved{&drawing, {}, {}}; });
  live.setRunId("00000000000000cc");
  live.write();
  const QString liveFile = folder + "/recovery-00000000000000cc.obx";
  ASSERT_TRUE(QFileInfo::exists(liveFile));
  host_.questions.clear();
  form_->offerRecovery();
  EXPECT_TRUE(host_.questions.empty());
  EXPECT_TRUE(QFileInfo::exists(liveFile));
  live.remove();
  EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << "a clean end leaves nothing";
}

// Writing the recovery file: never through a link named like it, and a folder that cannot take
// it is told once in the status bar.
TEST_F(MainWindowTest, RecoveryWritesNeverFollowALinkAndSayOnceWhenTheyCannot) {
  const QString folder = RecoveryFile::folder();
  QDir(folder).removeRecursively();
  fs::create_directories(folder.toStdString());
  writeFileAtomically(folder_ / "drawn.txt", "drawn\r\n");
  form_->openFile(QString::fromStdString((folder_ / "drawn.txt").string()));
  form_->editor().restoreDrawing(commands());
  ASSERT_TRUE(form_->editor().hasUnsavedChanges());
  RecoveryFile& recovery = form_->recoveryFile();
  recovery.remove();

  // A link where this run's file would go: its target stays as it was, the run takes another
  // name.
  const fs::path victim = folder_ / "victim.txt";
  writeFileAtomically(victim, "mine\n");
  const fs::path link = folder.toStdString() + "/recovery-feedfacefeedface.obx";
  fs::create_symlink(victim, link);
  recovery.setRunId("feedfacefeedface");
  recovery.write();
  recovery.write();
  EXPECT_EQ(readFile(victim).bytes, "mine\n");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_NE(recovery.runId(), "feedfacefeedface");
  const fs::path own =
      folder.toStdString() + "/recovery-" + recovery.runId().toStdString() + ".obx";
  EXPECT_FALSE(fs::is_symlink(own));
  EXPECT_EQ(readFile(own).bytes, "text:drawn,0,0\r\n");
  recovery.remove();

  const QByteArray state = qgetenv("XDG_STATE_HOME");
  const fs::path elsewhere = folder_ / "state";
  const struct {
    const char* name;
    std::function<void()> prepare;
    const char* says;
  } folders[] = {
      {"dangling link", [&] { fs::create_symlink(folder_ / "gone", elsewhere / "ombrex"); },
       "ombrex: is a link to nothing"},
      {"a file in its place", [&] { writeFileAtomically(elsewhere / "ombrex", "x"); },
       "ombrex: is not a folder"},
      {"read-only",
       [&] {
         fs::create_directories(elsewhere / "ombrex");
         fs::permissions(elsewhere / "ombrex", fs::perms::owner_read | fs::perms::owner_exec);
       },
       "ombrex: Permission denied"},
  };
  for (const auto& c : folders) {
    if (std::string_view(c.name) == "read-only" && ::geteuid() == 0) continue;  // root writes
    SCOPED_TRACE(c.name);
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(elsewhere.string()));
    fs::create_directories(elsewhere);
    c.prepare();
    form_->statusBar()->clearMessage();
    recovery.write();
    const QString said = form_->statusBar()->currentMessage();
    EXPECT_NE(said.indexOf("No recovery file can be written"), -1) << said.toStdString();
    EXPECT_NE(said.indexOf(c.says), -1) << said.toStdString();
    form_->statusBar()->clearMessage();
    recovery.write();
    EXPECT_TRUE(form_->statusBar()->currentMessage().isEmpty()) << "said once";
    std::error_code ignored;
    fs::permissions(elsewhere / "ombrex", fs::perms::owner_all, ignored);
    fs::remove_all(elsewhere);
    // A write that succeeds again ends the failure; the next one is told anew.
    qputenv("XDG_STATE_HOME", state);
    recovery.write();
    recovery.remove();
  }
  qputenv("XDG_STATE_HOME", state);
}

}  // namespace
}  // namespace ombrex

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 4 && argv[1] == ombrex::kRecoveryRun) {
    // Started by the recovery test: its folders are already set.
    QApplication app(argc, argv);
    return ombrex::runWindowToKill(QString::fromLocal8Bit(argv[2]),
                                   QString::fromLocal8Bit(argv[3]));
  }
  // Settings, data and recovery files of the tests stay in a folder of their own.
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("ombrex-gui-home-" + std::to_string(::getpid()));
  for (const char* name : {"XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
    const std::filesystem::path dir = home / name;
    std::filesystem::create_directories(dir);
    qputenv(name, QByteArray::fromStdString(dir.string()));
  }
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  std::filesystem::remove_all(home);
  return status;
}
