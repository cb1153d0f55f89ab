/*
 * Two small modal choosers. PickChooser fills its list with the entries it is given, runs exec and
 * returns the clicked row's index; a click both selects the entry and closes the dialog.
 * Tselectform puts five buttons in one row. Each button stores its SelectionAction and accepts.
 * ask sets Cancel before exec, so closing the window without a button reports Cancel.
 */
#include "dialogs/pick_dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "qtutil/qt_text.h"

namespace ombrex {

PickChooser::PickChooser(QWidget* parent) : QDialog(parent) {
  setObjectName("sresult");
  setWindowTitle(QString::fromUtf8("Mehrere Symbole überlagert, bitte auswählen..."));
  setFixedSize(387, 243);
  list_ = new QListWidget(this);
  list_->setObjectName("LB");
  list_->setGeometry(8, 8, 361, 201);
  connect(list_, &QListWidget::itemClicked, this, [this] { accept(); });  // `LBClick`
}

void PickChooser::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // This runs after every showing, so a list filled through list() instead of choose also opens
  // with nothing selected.
  list_->clearSelection();  // no entry preselected: only a click chooses
}

std::optional<std::size_t> PickChooser::choose(const std::vector<std::string>& entries) {
  list_->clear();
  for (const auto& entry : entries) list_->addItem(toQString(entry));
  list_->setCurrentRow(-1);
  list_->clearSelection();
  // Esc or the close box rejects, and that gives nullopt; so does an accept with no current row.
  // For entries {"R1", "C3"}, a click on "C3" returns 1.
  if (exec() != QDialog::Accepted || list_->currentRow() < 0) return std::nullopt;
  return static_cast<std::size_t>(list_->currentRow());
}

Tselectform::Tselectform(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("selectform");
  setWindowTitle("move, copy or delete selection?");
  setMinimumSize(252, 95);
  auto* layout = new QGridLayout(this);
  struct Choice {
    const char* name;
    const char* caption;
    SelectionAction action;
  };
  const Choice choices[] = {
      {"Button1", "&move", SelectionAction::Move},
      {"Button2", "&copy", SelectionAction::Copy},
      {"Button3", "&delete", SelectionAction::Delete},
      {"copyTextButton", "Als &Text kopieren / Copy as &text", SelectionAction::CopyText},
      {"BitBtn1", "Abbruch", SelectionAction::Cancel}};
  int column = 0;
  for (const Choice& choice : choices) {
    auto* button = new QPushButton(choice.caption, this);
    button->setObjectName(choice.name);
    const SelectionAction action = choice.action;
    // The lambda keeps its own copy of the action, not a reference to the loop variable, so each
    // button reports its own choice.
    connect(button, &QPushButton::clicked, this, [this, action] {
      action_ = action;
      accept();
    });
    layout->addWidget(button, 0, column++);
  }
  // Undo now takes every selection action back whole, so the old red warning is a plain note.
  auto* warning =
      new QLabel(QString::fromUtf8(
                     "R\u00fcckg\u00e4ngig (Strg+Z) nimmt Verschieben, Kopieren und L\u00f6schen "
                     "ganz zur\u00fcck. / Undo (Ctrl+Z) takes a move, copy or delete back whole."),
                 this);
  warning->setObjectName("Label6");
  warning->setWordWrap(true);
  // After the loop, column is 5, so the note spans the whole button row.
  layout->addWidget(warning, 1, 0, 1, column);
}

SelectionAction Tselectform::ask() {
  // This is reset on every call, so a choice from an earlier ask is not returned when the dialog
  // is closed without a button.
  action_ = SelectionAction::Cancel;
  exec();
  return action_;
}

}  // namespace ombrex
