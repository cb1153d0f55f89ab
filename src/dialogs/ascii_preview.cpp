/*
 * Implements the preview dialog. run first asks for a file through the chooseFile callback and
 * shows the dialog modally only when that file loads. Read errors go to the report callback. A
 * loaded file's lines go into buffer_ and its note into note_, and the memo shows the lines one
 * per row. "Load another file" repeats the load while the dialog is open.
 */
#include "dialogs/ascii_preview.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "qtutil/qt_text.h"

namespace ombrex {

TclipbForm::TclipbForm(std::function<QString()> chooseFile,
                       std::function<void(std::string_view)> report, QWidget* parent)
    : QDialog(parent, Qt::Tool), chooseFile_(std::move(chooseFile)), report_(std::move(report)) {
  setObjectName("clipbForm");
  setWindowTitle("ASCII file preview");
  auto* layout = new QVBoxLayout(this);
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("clipBmemo");
  memo_->setReadOnly(true);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setFixedSize(361, 301);
  QFont mono("Courier New");
  mono.setStyleHint(QFont::TypeWriter);
  mono.setPixelSize(8);
  memo_->setFont(mono);
  layout->addWidget(memo_);
  auto* buttons = new QHBoxLayout;
  auto* another = new QPushButton("Load another file", this);
  auto* ok = new QPushButton("OK", this);
  auto* abort = new QPushButton("Abort", this);
  // Return confirms the file shown; loading another one is the exception.
  another->setAutoDefault(false);
  ok->setDefault(true);
  buttons->addWidget(another);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(abort);
  layout->addLayout(buttons);
  // A cancelled choice here closes the dialog as Abort would, so run returns nothing though the
  // buffer still holds the earlier file. An unreadable file keeps the dialog open, still showing
  // the earlier file.
  connect(another, &QPushButton::clicked, this, [this] {
    if (loadFile() == Load::Cancelled) reject();
  });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(abort, &QPushButton::clicked, this, &QDialog::reject);
}

// An empty name returns Cancelled before anything changes. On a read failure only report_ runs, so
// buffer_, note_ and loaded_ keep the previous file's values.
TclipbForm::Load TclipbForm::loadFile() {
  const QString name = chooseFile_();
  if (name.isEmpty()) return Load::Cancelled;
  PasteFileRead file = readPasteFile(name.toStdString());
  if (!file.ok) {
    report_(file.error);
    return Load::Unreadable;
  }
  buffer_ = std::move(file.text.lines);
  note_ = ombrex::pasteNote(file.text);
  // loaded_ is never cleared, so it stays true once any file has been read.
  loaded_ = true;
  showBuffer();
  return Load::Loaded;
}

// Rebuilds the whole memo text, appending a newline after every line, the last one included.
void TclipbForm::showBuffer() {
  QString text;
  for (const auto& line : buffer_) {
    text += toQString(line);
    text += '\n';
  }
  memo_->setPlainText(text);
}

// A cancelled or unreadable first file returns nothing without showing the dialog. On accept the
// buffer is returned as a copy, so buffer() still holds it.
std::optional<PasteBuffer> TclipbForm::run() {
  if (loadFile() != Load::Loaded) return std::nullopt;
  if (exec() != QDialog::Accepted) return std::nullopt;
  return buffer_;
}

}  // namespace ombrex
