/*
 * Runs the editor's questions and the window's file, print and export dialogs as modal boxes
 * through exec(), each returning once the person closes it. Message and question boxes take the
 * window as parent only while it is visible. The file, print, chooser and selection dialogs always
 * take it. The chooser and the selection dialog first call beforeQuestion so the screen shows what
 * they ask about.
 */
#include "app/dialog_host.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/version.h"
#include "dialogs/export_dialog.h"
#include "dialogs/pick_dialogs.h"
#include "qtutil/qt_text.h"

namespace ombrex {

DialogHost::DialogHost(QWidget* window, std::function<void()> beforeQuestion)
    : window_(window), beforeQuestion_(std::move(beforeQuestion)) {}

QWidget* DialogHost::owner() const {
  return window_->isVisible() ? window_ : nullptr;
}

void DialogHost::showMessage(std::string_view text) {
  QMessageBox box(QMessageBox::NoIcon, toQString(kApplicationTitle), messageText(text),
                  QMessageBox::Ok, owner());
  box.exec();
}

Answer DialogHost::confirm(std::string_view text, std::string_view caption, MessageIcon icon) {
  // Stop gives the critical icon and any other icon the question icon. No is both default and
  // escape, so Return or Escape answers No.
  QMessageBox box(icon == MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::Question,
                  messageText(caption), messageText(text), QMessageBox::Yes | QMessageBox::No,
                  owner());
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

SaveChoice DialogHost::askSaveChanges(std::string_view text) {
  QMessageBox box(QMessageBox::Question, toQString(kApplicationTitle), messageText(text),
                  QMessageBox::NoButton, owner());
  box.setObjectName("saveChanges");
  QPushButton* save = box.addButton("Speichern / Save", QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton("Verwerfen / Discard", QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton("Abbrechen / Cancel", QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  // The clicked button is matched by pointer. Escape and the close box click cancel, and anything
  // unmatched also counts as Cancel.
  if (box.clickedButton() == save) return SaveChoice::Save;
  if (box.clickedButton() == discard) return SaveChoice::Discard;
  return SaveChoice::Cancel;
}

RecoveryChoice DialogHost::askRecovery(std::string_view text) {
  QMessageBox box(QMessageBox::Question, toQString(kApplicationTitle), messageText(text),
                  QMessageBox::NoButton, owner());
  box.setObjectName("recovery");
  QPushButton* restore = box.addButton("Wiederherstellen / Restore", QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton("Verwerfen... / Discard...", QMessageBox::DestructiveRole);
  // Return, Escape and the close box all restore: throwing away takes a click on Discard.
  box.setDefaultButton(restore);
  box.setEscapeButton(restore);
  box.exec();
  // Only a click on Discard discards; every other way of closing restores.
  return box.clickedButton() == discard ? RecoveryChoice::Discard : RecoveryChoice::Restore;
}

std::optional<std::size_t> DialogHost::chooseOverlappingItem(
    const std::vector<std::string>& entries) {
  if (beforeQuestion_) beforeQuestion_();  // the red marks are on the screen while choosing
  PickChooser chooser(window_);
  return chooser.choose(entries);
}

SelectionAction DialogHost::askSelectionAction() {
  if (beforeQuestion_) beforeQuestion_();
  Tselectform dialog(window_);
  return dialog.ask();
}

bool DialogHost::showReport(std::string_view header, std::string_view lines, bool offerSilence) {
  // The widgets below are children of the box and are freed with it when the function returns.
  QDialog box(owner());
  box.setObjectName("ImportReport");
  box.setWindowTitle(toQString(kApplicationTitle));
  auto* layout = new QVBoxLayout(&box);
  layout->addWidget(new QLabel(messageText(header), &box));
  auto* text = new QPlainTextEdit(&box);
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  text->setPlainText(messageText(lines));
  layout->addWidget(text);
  auto* quiet = new QCheckBox("Nicht mehr anzeigen / Don't show again", &box);
  // The check box stays hidden unless silence is offered, so the result can be true only when it
  // was offered and ticked.
  quiet->setVisible(offerSilence);
  layout->addWidget(quiet);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  layout->addWidget(buttons);
  box.resize(640, 400);
  box.exec();
  return offerSilence && quiet->isChecked();
}

QString DialogHost::askOpenFile(const QString& filter, const QString& folder) {
  // Qt returns an empty string when cancelled.
  return QFileDialog::getOpenFileName(window_, QString(), folder, filter);
}

QString DialogHost::askSaveFile(const QString& filter, const QString& suggested,
                                const QString& suffix) {
  QFileDialog dialog(window_, QString(), suggested, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix);
  // Overwriting is asked by the caller afterwards, not by the dialog.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

bool DialogHost::askPrinter(QPrinter& printer) {
  QPrintDialog dialog(&printer, window_);
  // The dialog writes the chosen settings into the caller's printer.
  return dialog.exec() == QDialog::Accepted;
}

void DialogHost::runExportDialog(ExportDialog& dialog) {
  dialog.exec();
}

}  // namespace ombrex
