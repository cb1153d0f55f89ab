/*
 * Shows the command list as text in a monospaced box and takes the person's changes back once the
 * check box makes the box writable. A text change counts as an edit only while the box is
 * writable. While an edit is pending, showCommands leaves the box alone. applyEdit parses the text
 * with CommandList::fromText, hands the new list to apply_ and then shows the list again. Closing
 * by the close box or by Escape runs applyEdit first and then emits closed.
 */
#include "dialogs/command_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "base/file_io.h"
#include "qtutil/qt_text.h"

namespace ombrex {

CommandWindow::CommandWindow(const CommandList& commands, std::function<void(CommandList)> apply,
                             QWidget* parent)
    : QDialog(parent), commands_(commands), apply_(std::move(apply)) {
  setObjectName("commandF");
  setWindowTitle("Draw-Commands");
  resize(420, 480);
  auto* layout = new QVBoxLayout(this);
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("Memo2");
  memo_->setReadOnly(true);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont mono("Courier");
  mono.setStyleHint(QFont::TypeWriter);
  memo_->setFont(mono);
  layout->addWidget(memo_, 1);
  editManually_ = new QCheckBox("Edit the draw commands manually. Use carefully !!!", this);
  editManually_->setObjectName("EditManually");
  connect(editManually_, &QCheckBox::toggled, this, [this] { toggleManualEditing(); });
  layout->addWidget(editManually_);
  connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
    if (!memo_->isReadOnly()) edited_ = true;
  });
}

void CommandWindow::showCommands() {
  if (edited_) return;
  QString text;
  for (const auto& line : commands_) {
    text += toQString(line);
    text += '\n';
  }
  // Comparing first keeps the cursor and scroll position when nothing changed, since setPlainText
  // resets them.
  if (memo_->toPlainText() != text) memo_->setPlainText(text);
}

void CommandWindow::toggleManualEditing() {
  memo_->setReadOnly(!editManually_->isChecked());
}

void CommandWindow::applyEdit() {
  if (!edited_) return;
  // Cleared before apply_ runs, because the showCommands call below returns at once while edited_
  // is set.
  edited_ = false;
  apply_(CommandList::fromText(toBytes(memo_->toPlainText())));
  // The list as applied, which may differ from the box (a line end added at the end).
  showCommands();
}

void CommandWindow::closeEvent(QCloseEvent* event) {
  applyEdit();
  event->accept();
  emit closed();
}

void CommandWindow::reject() {
  // Escape closes the window as the close box does.
  applyEdit();
  QDialog::reject();
  emit closed();
}

}  // namespace ombrex
