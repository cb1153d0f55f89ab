#pragma once

#include <QDialog>
#include <functional>

#include "document/document.h"

class QCheckBox;
class QPlainTextEdit;

namespace ombrex {

// The command window (`TcommandF`), "Draw-Commands": the command list, read-only until "Edit the
// draw commands manually" is ticked. Closing it in any way (Escape too) hands the edited text to
// `apply`, and so does applyEdit, which the main window calls before anything else changes the
// drawing.
class CommandWindow : public QDialog {
  Q_OBJECT

 public:
  CommandWindow(const CommandList& commands, std::function<void(CommandList)> apply,
                QWidget* parent = nullptr);
  // Shows the current list unless the person is editing it.
  void showCommands();
  // Hands an edit not yet applied to `apply`; nothing when the box holds none.
  void applyEdit();

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void toggleManualEditing();

  const CommandList& commands_;
  std::function<void(CommandList)> apply_;
  QPlainTextEdit* memo_;
  QCheckBox* editManually_;
  bool edited_ = false;
};

}  // namespace ombrex
