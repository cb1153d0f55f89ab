#pragma once

#include <QDialog>

#include "document/document.h"

class QCheckBox;
class QPlainTextEdit;

namespace ombrex {

// `TcommandF`, "Draw-Commands": the command list, read-only until "Edit the draw commands
// manually" is ticked. Closing it takes the edited text back into the list; the window then
// replays.
class TcommandF : public QDialog {
  Q_OBJECT

 public:
  TcommandF(CommandList& commands, QWidget* parent = nullptr);
  // Shows the current list unless the person is editing it.
  void showCommands();

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void EditManuallyClick();

  CommandList& commands_;
  QPlainTextEdit* memo_;
  QCheckBox* editManually_;
  bool edited_ = false;
};

}  // namespace ombrex
