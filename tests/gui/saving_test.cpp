// The window's current file: Save, the question before unsaved work is dropped, the title's mark,
// the recent files, where the file dialogs start, and the recovery file that brings a drawing
// back with its file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <functional>

#include "../support/scripted_host.h"
#include "../support/test_window.h"
#include "app/drawing_surface.h"
#include "app/main_window.h"
#include "base/file_io.h"
#include "symbols/library_file.h"

namespace ombrex {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using testing_support::ScriptedHost;
using testing_support::TestWindow;

// Each test gets a fresh folder, cleared settings, an empty recovery folder and a shown window
// whose questions and messages go to host_, plus a one-line circuit file to open.
class SavingTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing_support::windowTestFolder("ombrex-saving-");
    // Clearing the ini settings keeps recent files and folders from earlier runs out of these
    // tests.
    QSettings(QSettings::IniFormat, QSettings::UserScope, "ombrex", "ombrex").clear();
    // Removing old recovery files means offerRecovery and the folder checks see only what this
    // test leaves.
    QDir(RecoveryFile::folder()).removeRecursively();
    form_ = std::make_unique<TestWindow>(folder_);
    form_->setScriptedHost(&host_);
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    circuit_ = path("amplifier.obx");
    writeFileAtomically(folder_ / "amplifier.obx", "text:amp,1,1\r\n");
  }
  void TearDown() override {
    // The window is destroyed before the folders it may still use are removed.
    form_.reset();
    QDir(RecoveryFile::folder()).removeRecursively();
    fs::remove_all(folder_);
  }

  QString path(const char* name) const { return QString::fromStdString((folder_ / name).string()); }
  std::string onDisk(const QString& file) const { return readFile(file.toStdString()).bytes; }
  // A "[]" stamped at a cell.
  void stamp(int column, int row) {
    const CellMetrics m = form_->document().metrics;
    // The click lands in the cell's centre: with a cell 8 wide, column 5 gives 5 * 8 + 4 = 44.
    const QPoint at(column * m.width + m.width / 2, row * m.height + m.height / 2);
    QTest::mouseMove(form_->surface(), at);
    QTest::mouseClick(form_->surface(), Qt::LeftButton, {}, at);
  }
  const CommandList& commands() { return form_->document().commands(); }
  // The window's modified flag, which Qt shows in place of the title's "[*]".
  bool marked() const { return form_->isWindowModified(); }

  fs::path folder_;
  QString circuit_;
  ScriptedHost host_;
  std::unique_ptr<TestWindow> form_;
};

TEST_F(SavingTest, CtrlSWritesTheOpenedFileWithoutADialogAndTheTitleLosesItsMark) {
  form_->openFile(circuit_);
  EXPECT_EQ(form_->currentFile(), circuit_);
  // windowTitle returns the raw title, so the "[*]" placeholder is there whether or not the mark
  // is shown.
  EXPECT_TRUE(form_->windowTitle().startsWith("amplifier.obx[*] \u2014 Ombrex"))
      << form_->windowTitle().toStdString();
  EXPECT_FALSE(marked());
  stamp(5, 5);
  EXPECT_TRUE(marked());

  // The shortcut is only delivered to an active window, so activation is awaited first.
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier);
  // The saved text is the original line followed by the component stamped at 5,5.
  EXPECT_EQ(onDisk(circuit_), "text:amp,1,1\r\ncomp:1,1,5,5,n,Box (res)\r\n");
  // suggestedName stays empty because no save dialog was offered.
  EXPECT_TRUE(form_->suggestedName.isEmpty()) << "no dialog";
  EXPECT_TRUE(host_.questions.empty()) << "no overwrite question";
  EXPECT_FALSE(marked());

  // Undo back to the saved list leaves nothing to lose; one more undo does.
  stamp(9, 9);
  // Undoing the second stamp returns to exactly the saved list, so the mark goes away.
  form_->undo();
  EXPECT_FALSE(marked());
  form_->undo();
  EXPECT_TRUE(marked());
  form_->redo();
  EXPECT_FALSE(marked());
  // close succeeds with no question because redo brought back the saved state.
  EXPECT_TRUE(form_->close());
  EXPECT_TRUE(host_.questions.empty());
}

TEST_F(SavingTest, SaveAsksBeforeOverwritingAChangeOnDiskAndOffersSaveAsWhenItCannotWrite) {
  form_->openFile(circuit_);
  stamp(5, 5);
  // The file is changed behind the window after it was opened.
  writeFileAtomically(circuit_.toStdString(), "text:someone else,1,1\r\n");
  host_.answer = Answer::No;
  // Answering No to the overwrite question makes Save fail, leaving the other content and the
  // mark.
  EXPECT_FALSE(form_->save());
  ASSERT_EQ(host_.questions.size(), 1u);
  EXPECT_NE(host_.questions[0].find("was changed on disk"), std::string::npos);
  EXPECT_EQ(onDisk(circuit_), "text:someone else,1,1\r\n");
  EXPECT_TRUE(marked());
  host_.answer = Answer::Yes;
  // With Yes the window's own commands overwrite the file.
  EXPECT_TRUE(form_->save());
  EXPECT_EQ(onDisk(circuit_), commands().toText());

  // The file's folder is gone: Save says why and offers Save as, which writes elsewhere.
  fs::create_directories(folder_ / "gone");
  const QString lost = path("gone/lost.obx");
  writeFileAtomically(lost.toStdString(), "text:lost,1,1\r\n");
  form_->openFile(lost);
  stamp(7, 7);
  // Removing the folder makes writing lost.obx fail.
  fs::remove_all(folder_ / "gone");
  host_.questions.clear();
  // saveName is the name the Save as dialog will return.
  form_->saveName = path("found.obx");
  // Save still reports success because Save as wrote the drawing under the new name.
  EXPECT_TRUE(form_->save());
  ASSERT_EQ(host_.questions.size(), 1u);
  EXPECT_NE(host_.questions[0].find("lost.obx cannot be saved. Save it under another name?"),
            std::string::npos)
      << host_.questions[0];
  EXPECT_EQ(onDisk(form_->saveName), commands().toText());
  // After Save as, the new file becomes the current one.
  EXPECT_EQ(form_->currentFile(), form_->saveName);
}

// Each of these leaves the drawing without a current file, so Save asks for a name instead of
// writing over the circuit opened before.
TEST_F(SavingTest, SaveAsksForANameAfterWhatLeavesNoCurrentFile) {
  writeFileAtomically(folder_ / "one.asc", "Version 4\nSHEET 1 880 680\nWIRE 32 64 96 64\n");
  writeFileAtomically(folder_ / "text.txt", "typed\r\n");
  // Every case leaves the window with unsaved work and no current file.
  const struct {
    const char* name;
    std::function<void()> leave;
  } cases[] = {
      {"LTspice import", [&] { form_->openFile(path("one.asc")); }},
      {"LTspice import from the menu",
       [&] {
         form_->openName = path("one.asc");
         form_->importSchematic();
       }},
      {"ASCII open", [&] { form_->openFile(path("text.txt")); }},
      {"New",
       [&] {
         host_.answer = Answer::Yes;
         form_->newDrawing();
         stamp(2, 2);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Discard lets openFile drop the previous case's unsaved work without stopping.
    host_.saveChoice = SaveChoice::Discard;
    form_->openFile(circuit_);
    c.leave();
    EXPECT_TRUE(form_->currentFile().isEmpty());
    EXPECT_TRUE(marked());
    // An empty saveName makes the dialog act as cancelled; suggestedName records the name it
    // proposed.
    form_->suggestedName.clear();
    form_->saveName.clear();
    EXPECT_FALSE(form_->save()) << "the dialog was cancelled";
    EXPECT_TRUE(form_->suggestedName.endsWith("/unnamed.obx"))
        << form_->suggestedName.toStdString();
    // The circuit opened before is left as it was.
    EXPECT_EQ(onDisk(circuit_), "text:amp,1,1\r\n");
  }
}

// The three-way question wherever unsaved work would be dropped: Cancel keeps everything, Save
// saves first, Discard goes on.
TEST_F(SavingTest, TheThreeWayQuestionGuardsEveryWayOfDroppingTheDrawing) {
  const QString other = path("other.obx");
  writeFileAtomically(other.toStdString(), "text:other,0,0\r\n");
  writeFileAtomically(folder_ / "one.asc", "Version 4\nSHEET 1 880 680\nWIRE 32 64 96 64\n");
  const struct {
    const char* name;
    std::function<void()> drop;
    // closes marks the ways that hide the window instead of replacing the drawing.
    bool closes = false;
  } ways[] = {
      {"close", [&] { form_->close(); }, true},
      {"File > Exit",
       [&] { form_->menuBar()->actions().front()->menu()->actions().back()->trigger(); }, true},
      {"New", [&] { form_->newDrawing(); }},
      {"Open",
       [&] {
         form_->openName = other;
         form_->openCircuit();
       }},
      {"a recent file", [&] { form_->openRecentFile(other); }},
      {"LTspice import",
       [&] {
         form_->openName = path("one.asc");
         form_->importSchematic();
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    // The previous case may have closed the window, so it is shown again.
    form_->show();
    host_.saveChoice = SaveChoice::Discard;
    // The Save branch of the previous case overwrote the circuit, so its content is reset.
    writeFileAtomically(circuit_.toStdString(), "text:amp,1,1\r\n");
    form_->openFile(circuit_);
    stamp(5, 5);
    const CommandList drawn = commands();

    host_.questions.clear();
    // Cancel must leave the drawing, file, mark, visibility and disk content untouched.
    host_.saveChoice = SaveChoice::Cancel;
    way.drop();
    ASSERT_EQ(host_.questions.size(), 1u);
    EXPECT_EQ(host_.questions[0].caption, "save changes");
    EXPECT_NE(host_.questions[0].find("Save the unsaved changes to amplifier.obx?"),
              std::string::npos);
    EXPECT_EQ(commands(), drawn);
    EXPECT_EQ(form_->currentFile(), circuit_);
    EXPECT_TRUE(marked());
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(onDisk(circuit_), "text:amp,1,1\r\n");

    // Save writes the file first; then the step goes on without a further question (New's
    // "Delete ALL?" included).
    host_.questions.clear();
    host_.saveChoice = SaveChoice::Save;
    way.drop();
    // Only the three-way question is asked, even for New, which otherwise asks its own.
    EXPECT_EQ(host_.questions.size(), 1u);
    EXPECT_EQ(onDisk(circuit_), drawn.toText());
    if (way.closes) {
      EXPECT_FALSE(form_->isVisible());
    } else {
      // The ways that do not close have replaced the drawing after saving it.
      EXPECT_NE(commands(), drawn);
    }
  }
}

// With nothing unsaved, New asks only its own confirmation; the empty drawing it leaves lets close
// go on silently.
TEST_F(SavingTest, NewAsksItsOwnQuestionWhenNothingIsUnsavedAndAnEmptyDrawingLosesNothing) {
  form_->openFile(circuit_);
  host_.answer = Answer::Yes;
  form_->newDrawing();
  ASSERT_EQ(host_.questions.size(), 1u);
  EXPECT_EQ(host_.questions[0], "Wirklich ALLES löschen?\rDelete ALL?");
  EXPECT_TRUE(commands().empty());
  EXPECT_FALSE(marked());
  EXPECT_TRUE(form_->close());
  EXPECT_EQ(host_.questions.size(), 1u) << "an empty drawing has nothing to lose";
}

// Nine opens and one Save as give ten names, of which the newest eight stay: the saved file, then
// c8 back to c2.
TEST_F(SavingTest, RecentFilesKeepTheLastEightAndDropAMissingOneWithAMessage) {
  std::vector<QString> files;
  for (int i = 0; i < 9; ++i) {
    files.push_back(path(("c" + std::to_string(i) + ".obx").c_str()));
    writeFileAtomically(files.back().toStdString(), "text:c,1,1\r\n");
    form_->openFile(files.back());
  }
  form_->saveName = path("saved.obx");
  form_->saveCircuitAs();
  const QStringList recent = form_->recentFiles();
  ASSERT_EQ(recent.size(), 8);
  EXPECT_EQ(recent[0], form_->saveName);
  EXPECT_EQ(recent[1], files[8]);
  EXPECT_FALSE(recent.contains(files[1])) << "the oldest ones went";
  auto* menu = form_->findChild<QMenu*>("recentFiles");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->actions().size(), 8);
  // The action text ends with the path, and other text may come before it.
  EXPECT_TRUE(menu->actions()[1]->text().endsWith(files[8]));

  // Kept for the next run, in the settings file.
  form_.reset();
  form_ = std::make_unique<TestWindow>(folder_);
  form_->setScriptedHost(&host_);
  EXPECT_EQ(form_->recentFiles(), recent);

  fs::remove(files[8].toStdString());
  // The second action is c8, which no longer exists.
  form_->findChild<QMenu*>("recentFiles")->actions()[1]->trigger();
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_NE(host_.messages[0].find("c8.obx no longer exists"), std::string::npos);
  EXPECT_FALSE(form_->recentFiles().contains(files[8]));
  EXPECT_EQ(form_->findChild<QMenu*>("recentFiles")->actions().size(), 7);
  // After c8 is dropped, the second action is c7, which still opens.
  form_->findChild<QMenu*>("recentFiles")->actions()[1]->trigger();
  EXPECT_EQ(commands(), CommandList{"text:c,1,1"});
}

TEST_F(SavingTest, FileDialogsStartAtTheCurrentFileElseTheLastFolderElseHome) {
  // With no current file and no folder used yet, the open dialog starts at home.
  form_->openCircuit();
  EXPECT_EQ(form_->openFolder, QDir::homePath());
  form_->openFile(circuit_);
  form_->openCircuit();
  EXPECT_EQ(form_->openFolder, QString::fromStdString(folder_.string()));
  fs::create_directories(folder_ / "elsewhere");
  form_->saveName = path("elsewhere/moved.obx");
  form_->saveCircuitAs();
  form_->openCircuit();
  EXPECT_EQ(form_->openFolder, path("elsewhere"));
  host_.answer = Answer::Yes;
  // New clears the current file, but the open dialog keeps the last folder used.
  form_->newDrawing();
  form_->openCircuit();
  EXPECT_EQ(form_->openFolder, path("elsewhere")) << "the last folder used";
}

// A drawing a killed run left, with the file it was saved to and that file's stamp then.
class LeftDrawing {
 public:
  // drawing_ is declared before left_, so it is built before the callback's pointer to it is used
  // by write().
  LeftDrawing(const CommandList& drawing, const QString& file)
      : drawing_(drawing), left_([this, file] {
          // The file's stamp is taken when the recovery file is written, for comparison when the
          // drawing is later saved.
          return RecoveryFile::Unsaved{&drawing_, file, DiskStamp::of(file)};
        }) {
    left_.setRunId("00000000000000dd");
    left_.write();
  }

 private:
  CommandList drawing_;
  RecoveryFile left_;
};

TEST_F(SavingTest, ReturnAtTheRecoveryQuestionRestoresTheDrawingWithItsFile) {
  // The block ends at once, leaving only the written recovery file behind, as a killed run would.
  const CommandList lost{"text:amp,1,1", "text:lost work,3,3"};
  { LeftDrawing left(lost, circuit_); }
  // The real question box, answered with Return; a further box (Discard's second question)
  // would be a fault.
  form_->setScriptedHost(nullptr);
  bool furtherBox = false;
  // After 100 ms Return answers the recovery box with its default button.
  QTimer::singleShot(100, [] {
    if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Return);
  });
  // A modal dialog still open at 600 ms would be a second question; it is closed so offerRecovery
  // can return.
  QTimer::singleShot(600, [&furtherBox] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      furtherBox = true;
      box->done(QMessageBox::Yes);
    }
  });
  // offerRecovery blocks in its box while the timers fire.
  form_->offerRecovery();
  // Waiting 700 ms lets the 600 ms check run before the results are read.
  QTest::qWait(700);
  form_->setScriptedHost(&host_);
  EXPECT_FALSE(furtherBox);
  EXPECT_EQ(commands(), lost);
  EXPECT_EQ(form_->currentFile(), circuit_);
  EXPECT_TRUE(marked());
  EXPECT_TRUE(form_->windowTitle().startsWith("amplifier.obx[*]"));
  EXPECT_TRUE(form_->save());
  // The file still matches the stamp the recovery file recorded, so no question is asked.
  EXPECT_TRUE(host_.questions.empty()) << "the file is as the lost run left it";
  EXPECT_EQ(onDisk(circuit_), lost.toText());

  // Changed on disk after the run was lost: Save asks first.
  { LeftDrawing left(lost, circuit_); }
  // Waiting 20 ms gives the next write its own modification time.
  QTest::qWait(20);  // a stamp of its own
  writeFileAtomically(circuit_.toStdString(), "text:newer,1,1\r\n");
  form_->offerRecovery();
  host_.answer = Answer::No;
  // The stamp now differs, so Save asks, and No leaves the newer content.
  EXPECT_FALSE(form_->save());
  EXPECT_EQ(onDisk(circuit_), "text:newer,1,1\r\n");
}

TEST_F(SavingTest, DiscardingAFoundDrawingTakesASecondYes) {
  const CommandList lost{"text:lost,3,3"};
  const struct {
    const char* name;
    Answer forGood;
    bool restored;
  } cases[] = {{"second No restores", Answer::No, true}, {"second Yes", Answer::Yes, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host_.saveChoice = SaveChoice::Discard;
    form_->openFile(circuit_);
    { LeftDrawing left(lost, QString()); }
    host_.questions.clear();
    // Discard at the first question leads to a second one, whose answer decides whether the
    // drawing is dropped for good.
    host_.recoveryChoice = RecoveryChoice::Discard;
    host_.answer = c.forGood;
    form_->offerRecovery();
    ASSERT_EQ(host_.questions.size(), 2u);
    EXPECT_EQ(host_.questions[0].caption, "recovery");
    EXPECT_NE(host_.questions[1].find("for good"), std::string::npos);
    EXPECT_EQ(commands() == lost, c.restored);
    EXPECT_EQ(marked(), c.restored);
    // Restored without a file, it has none: Save asks for one.
    EXPECT_EQ(form_->currentFile().isEmpty(), c.restored);
    // Either way the found file is gone, and only a restored drawing is kept safe again.
    EXPECT_EQ(QDir(RecoveryFile::folder()).entryList({"recovery-*.obx"}).size(),
              c.restored ? 1 : 0);
  }
}

// Busy editing, a change every 20 ms: the file waits for a pause of `quiet`, but never longer
// than `longest` after the first change it does not hold yet.
TEST_F(SavingTest, TheRecoveryFileIsWrittenAfterAPauseAndNeverLaterThanTheLongestDelay) {
  RecoveryFile& recovery = form_->recoveryFile();
  // A pause of 300 ms, capped at 600 ms after the first unwritten change.
  recovery.setDelays({milliseconds(300), milliseconds(600)});
  const QDir folder(RecoveryFile::folder());
  auto written = [&] { return !folder.entryList({"recovery-*.obx"}).isEmpty(); };
  stamp(1, 1);
  EXPECT_TRUE(recovery.writePending());
  QTest::qWait(100);
  // After 100 ms the 300 ms pause has not passed.
  EXPECT_FALSE(written()) << "not before the pause";
  QElapsedTimer busy;
  busy.start();
  // An edit every 20 ms never leaves a 300 ms pause, so only the 600 ms cap can write; the loop
  // stops after 3000 ms.
  while (!written() && busy.elapsed() < 3000) {
    const std::string line = "text:" + std::to_string(busy.elapsed()) + ",1,1";
    form_->editor().applyHandEdit(CommandList{line});
    QTest::qWait(20);
    // A write in progress is waited for before the next check.
    recovery.waitForWrites();
  }
  EXPECT_TRUE(written()) << "still busy, yet written";
  // 1500 ms leaves slack above the 600 ms cap without allowing the write to wait for the edits to
  // stop.
  EXPECT_LT(busy.elapsed(), 1500);
}

}  // namespace
}  // namespace ombrex
