// The main window's current file: Save and Save as, the question before unsaved work is
// dropped, the title, the recent files and where the file dialogs start.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include "app/main_window.h"
#include "base/messages.h"
#include "base/version.h"
#include "document/circuit_file.h"
#include "qtutil/qt_text.h"

namespace ombrex {
namespace {

// The recent list is cut to this many entries, and each gets one keyboard digit.
constexpr int kRecentCount = 8;
const QString kRecentKey = QStringLiteral("files/recent");
const QString kFolderKey = QStringLiteral("files/lastFolder");

const QString kWindowCaption =
    toQString(kDatedName) + QStringLiteral("                    drawn by the Ombrex developers");

// A message of both languages with a file's name in it.
std::string naming(const Bilingual& text, const QString& name) {
  // The text's %1 is replaced by the name, after both languages are joined.
  return QString::fromStdString(bilingual(text)).arg(name).toStdString();
}

}  // namespace

void MainWindow::settleEdits() {
  // Called before every check of hasUnsavedChanges, so uncommitted edits count as unsaved.
  commitHandEdit();
  editor_->commitTyping();
}

QString MainWindow::circuitName() const {
  return currentFile_.isEmpty() ? QStringLiteral("unnamed.obx")
                                : QFileInfo(currentFile_).fileName();
}

void MainWindow::unsavedStateChanged() {
  const bool unsaved = editor_->hasUnsavedChanges();
  // The recovery side is told the unsaved state on each change.
  recovery_.drawingChanged(unsaved);
  // "[*]" shows as "*" while the window is marked modified.
  setWindowTitle(circuitName() + QStringLiteral("[*] \u2014 ") + kWindowCaption);
  setWindowModified(unsaved);
}

void MainWindow::setCurrentFile(const QString& path) {
  // Stored as an absolute path, so one file reached by different relative paths makes one recent
  // entry, and removeAll finds it.
  currentFile_ = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
  // The stamp taken here is what save compares against before writing over the file.
  currentStamp_ = path.isEmpty() ? DiskStamp{} : DiskStamp::of(currentFile_);
  if (!currentFile_.isEmpty()) {
    noteDialogFolder(currentFile_);
    QStringList recent = recentFiles();
    // Removing before prepending moves a reopened file to the top instead of listing it twice.
    recent.removeAll(currentFile_);
    recent.prepend(currentFile_);
    while (recent.size() > kRecentCount) recent.removeLast();
    openSettings()->setValue(kRecentKey, recent);
    fillRecentMenu();
  }
  unsavedStateChanged();
}

bool MainWindow::mayDiscardDrawing() {
  settleEdits();
  if (!editor_->hasUnsavedChanges()) return true;
  switch (dialogs_->askSaveChanges(naming(messages::kSaveChangesQuestion, circuitName()))) {
    case SaveChoice::Save:
      // A failed or cancelled save returns false, so the drawing is kept.
      return save();
    case SaveChoice::Discard:
      return true;
    case SaveChoice::Cancel:
      break;
  }
  return false;
}

bool MainWindow::save() {
  settleEdits();
  if (currentFile_.isEmpty()) return saveCircuitAs();
  // A file that is gone is simply written again; one someone else wrote is not overwritten
  // unasked.
  const DiskStamp onDisk = DiskStamp::of(currentFile_);
  if (onDisk.exists() && onDisk != currentStamp_ &&
      confirm(naming(messages::kChangedOnDisk, currentFile_), kDatedName, MessageIcon::Stop) !=
          Answer::Yes) {
    return false;
  }
  return writeCircuit(currentFile_);
}

bool MainWindow::saveCircuitAs() {
  settleEdits();
  const QString name = chooseFileToWrite("Ombrex (*.obx)", circuitName(), "obx");
  return !name.isEmpty() && writeCircuit(name);
}

bool MainWindow::writeCircuit(const QString& name) {
  if (auto error = writeCircuitFile(name.toStdString(), document_.commands())) {
    const std::string question =
        naming(messages::kNotSaved, QFileInfo(name).fileName()) + "\r" + *error;
    // Yes leads on to Save as, which can fail and ask again in turn; any other answer returns
    // false.
    return confirm(question, kDatedName, MessageIcon::Stop) == Answer::Yes && saveCircuitAs();
  }
  // markSaved comes before setCurrentFile, whose unsavedStateChanged then shows the title without
  // the modified mark.
  editor_->markSaved();
  recovery_.remove();
  setCurrentFile(name);
  return true;
}

QString MainWindow::dialogFolder() const {
  // The current file's folder comes first, then the last folder if it is still a directory, then
  // the home folder.
  if (!currentFile_.isEmpty()) return QFileInfo(currentFile_).absolutePath();
  if (!lastFolder_.isEmpty() && QFileInfo(lastFolder_).isDir()) return lastFolder_;
  return QDir::homePath();
}

void MainWindow::noteDialogFolder(const QString& chosenFile) {
  lastFolder_ = QFileInfo(chosenFile).absolutePath();
  openSettings()->setValue(kFolderKey, lastFolder_);
}

QStringList MainWindow::recentFiles() const {
  return openSettings()->value(kRecentKey).toStringList();
}

void MainWindow::buildRecentMenu() {
  recentMenu_ = new QMenu(this);
  recentMenu_->setObjectName("recentFiles");
  nameCaption("RecentFiles", recentMenu_->menuAction());
}

void MainWindow::fillRecentMenu() {
  recentMenu_->clear();
  const QStringList recent = recentFiles();
  for (int i = 0; i < recent.size(); ++i) {
    const QString path = recent[i];
    // "&1" to "&8": the digit chooses the file from the keyboard.
    QAction* item = recentMenu_->addAction(
        QStringLiteral("&%1  %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
    connect(item, &QAction::triggered, this, [this, path] { openRecentFile(path); });
  }
  // An empty list disables the menu rather than showing it empty.
  recentMenu_->menuAction()->setEnabled(!recent.isEmpty());
}

void MainWindow::openRecentFile(const QString& path) {
  commitHandEdit();
  // A file that is gone is dropped from the stored list and the menu before the message, so it is
  // not offered again.
  if (!QFileInfo::exists(path)) {
    QStringList recent = recentFiles();
    recent.removeAll(path);
    openSettings()->setValue(kRecentKey, recent);
    fillRecentMenu();
    showMessage(naming(messages::kRecentFileGone, QDir::toNativeSeparators(path)));
    return;
  }
  // openFile then chooses the path by suffix and asks about unsaved work.
  openFile(path);
}

}  // namespace ombrex
