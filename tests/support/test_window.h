#pragma once

#include <gtest/gtest.h>

#include <QPrinter>
#include <QString>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/dialog_host.h"
#include "app/main_window.h"
#include "base/file_io.h"
#include "dialogs/export_dialog.h"
#include "symbols/library_file.h"

namespace ombrex::testing_support {

// An empty folder under the system's temporary folder named after the running test, holding
// the data a window test starts from: a library of one symbol drawn "[]" ("Box (res)"), a
// MagLine table of two all-x entries and a German language file of 39 numbered captions.
inline std::filesystem::path windowTestFolder(const std::string& prefix) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      (prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  SymbolTable table;
  Symbol box;
  box.name = "Box (res)";
  for (auto& block : box.blocks) {
    block.set(0, 0, '[');
    block.set(1, 0, ']');
  }
  table.append(box);
  writeFileAtomically(folder / "component1.ini", formatLibrary(table));
  writeFileAtomically(folder / "autoline.ini", "xxxxxxxxx0-\r\nxxxxxxxxx1|\r\n");
  std::vector<std::string> menu = {"language=1", "<1=Deutsch>"};
  for (int i = 0; i < 39; ++i) menu.push_back(i == 0 ? "&Datei" : "c" + std::to_string(i));
  writeFileAtomically(folder / "menu.ini", joinLinesCrLf(menu));
  return folder;
}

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
