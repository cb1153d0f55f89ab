#pragma once

#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/data_folders.h"
#include "document/document.h"
#include "symbols/symbol_editor_model.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace ombrex {

class CellBox;

// What the symbol editor needs of the main window.
struct SymbolEditorLinks {
  // The names in the main window's symbol list, in list order.
  std::function<std::vector<std::string>()> mainListNames;
  // Loads the library file again into the main window (after a save).
  std::function<void()> reloadLibrary;
  // A plain message box.
  std::function<void(std::string_view)> showMessage;
  // Repeats the last LTspice import and replays; empty while there is no import.
  std::function<void()> reimport;
};

// `TSeditform`, "Symbole bearbeiten": edits the symbols of the loaded library cell by cell, their
// pick points, adds symbols and writes the library file. Not modal; it works on the live symbol
// table, so the drawing tools see every change at once.
class TSeditform : public QWidget {
  Q_OBJECT

 public:
  TSeditform(Document& document, DataFolders folders, SymbolEditorLinks links,
             QWidget* parent = nullptr);
  ~TSeditform() override;

  const SymbolEditorModel& model() const { return model_; }

  // Handlers, named after their controls.
  void FormShow();
  void ListBox1Click();
  void PBMouseDown(QPoint position);
  void NewSymbolBClick();
  void Edit1Change();
  void SymbolsaveClick();
  void refreshBClick();
  void Button1Click();
  void SBClick();
  void SBMClick();
  void PPLabel(int label);
  void BitBtn2Click();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  QVBoxLayout* buildListColumn();
  QGroupBox* buildEditGroup();
  QVBoxLayout* buildPreviewColumn();
  QVBoxLayout* buildPickPointColumn();
  void fillList();
  void redrawBoxes();
  void showPickPoints();
  void paintEditCell(int column, int row);
  void drawCursor(int column, int row, bool shown);
  void showPickMode();
  // `FormKeyPress` and `FormKeyDown` for one key; whether the key was consumed.
  bool cellKey(int qtKey, const QString& text);

  Document& document_;
  DataFolders folders_;
  SymbolEditorLinks links_;
  SymbolEditorModel model_;

  QListWidget* list_ = nullptr;
  CellBox* edit_ = nullptr;
  CellBox* preview_ = nullptr;
  QLineEdit* name_ = nullptr;
  QGroupBox* previewGroup_ = nullptr;
  QPushButton* newSymbol_ = nullptr;
  QPushButton* save_ = nullptr;
  QToolButton* pickNormal_ = nullptr;
  QToolButton* pickMirrored_ = nullptr;
  std::array<QLabel*, kPickPointLabels> labels_{};
};

}  // namespace ombrex
