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

// The symbol editor (`TSeditform`), "Symbole bearbeiten": edits the symbols of the loaded library
// cell by cell, their pick points, adds symbols and writes the library file. Not modal; it works on
// the live symbol table, so the drawing tools see every change at once.
class SymbolEditor : public QWidget {
  Q_OBJECT

 public:
  SymbolEditor(Document& document, DataFolders folders, SymbolEditorLinks links,
               QWidget* parent = nullptr);
  ~SymbolEditor() override;

  const SymbolEditorModel& model() const { return model_; }

  // Handlers, named for what they do.
  void refreshOnShow();
  void chooseListedSymbol();
  void pressEditBox(QPoint position);
  void addSymbol();
  void nameEdited();
  void saveLibrary();
  void refreshBoxes();
  void showPickPointsAgain();
  void choosePickNormal();
  void choosePickMirrored();
  void togglePickPointSign(int label);
  void reimportSchematic();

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
  // `typeKey` and `FormKeyDown` for one key; whether the key was consumed.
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
