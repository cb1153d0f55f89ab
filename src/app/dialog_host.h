#pragma once

#include <QString>
#include <functional>

#include "editor/host.h"

class QPrinter;
class QWidget;

namespace ombrex {

class ExportDialog;

// The window's own dialogs beside the editor's questions: files, printer and export. The window
// asks the real ones (`DialogHost`); a test window answers with prepared names.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // A file to read; empty when cancelled.
  virtual QString askOpenFile(const QString& filter, const QString& folder) = 0;
  // A file to write, offered as `suggested` (a path) with `suffix` added to a bare name; empty
  // when cancelled. Whether to overwrite is asked afterwards.
  virtual QString askSaveFile(const QString& filter, const QString& suggested,
                              const QString& suffix) = 0;
  // The print dialog; false when cancelled.
  virtual bool askPrinter(QPrinter& printer) = 0;
  // Runs the export dialog until it closes.
  virtual void runExportDialog(ExportDialog& dialog) = 0;
};

// The real dialogs, shown over the window: message and question boxes, the overlap chooser, the
// selection action dialog, the import report and the file, print and export dialogs.
class DialogHost : public Dialogs, public FileDialogs {
 public:
  // `beforeQuestion` brings the drawing up to date before a dialog that asks about what it
  // shows (the chooser, the selection action).
  DialogHost(QWidget* window, std::function<void()> beforeQuestion);

  void showMessage(std::string_view text) override;
  Answer confirm(std::string_view text, std::string_view caption, MessageIcon icon) override;
  SaveChoice askSaveChanges(std::string_view text) override;
  RecoveryChoice askRecovery(std::string_view text) override;
  std::optional<std::size_t> chooseOverlappingItem(
      const std::vector<std::string>& entries) override;
  SelectionAction askSelectionAction() override;
  bool showReport(std::string_view header, std::string_view lines, bool offerSilence) override;

  QString askOpenFile(const QString& filter, const QString& folder) override;
  QString askSaveFile(const QString& filter, const QString& suggested,
                      const QString& suffix) override;
  bool askPrinter(QPrinter& printer) override;
  void runExportDialog(ExportDialog& dialog) override;

 private:
  // The window while it is shown; before that, boxes stand alone.
  QWidget* owner() const;

  QWidget* window_;
  std::function<void()> beforeQuestion_;
};

}  // namespace ombrex
