#pragma once

#include <QPrinter>
#include <QString>
#include <functional>

#include "app/dialog_host.h"
#include "app/main_window.h"
#include "dialogs/export_dialog.h"

namespace ombrex::testing_support {

// A main window whose file dialogs answer with prepared names (empty: cancelled), whose print
// dialog is cancelled and whose export dialog the test drives instead of running it.
class TestWindow : public MainWindow, private FileDialogs {
 public:
  explicit TestWindow(DataFolders folders, QWidget* parent = nullptr)
      : MainWindow(std::move(folders), parent) {
    setFileDialogs(this);
  }

  QString openName;
  QString saveName;
  QString suggestedName;  // what the last save dialog offered
  QString openFolder;     // where the last open dialog started
  std::function<void(ExportDialog&)> onExport;

 private:
  QString askOpenFile(const QString&, const QString& folder) override {
    openFolder = folder;
    return openName;
  }
  QString askSaveFile(const QString&, const QString& suggested, const QString&) override {
    suggestedName = suggested;
    return saveName;
  }
  bool askPrinter(QPrinter&) override { return false; }
  void runExportDialog(ExportDialog& dialog) override {
    if (onExport) onExport(dialog);
  }
};

}  // namespace ombrex::testing_support
