#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <string_view>

#include "base/data_folders.h"
#include "document/document.h"
#include "lines/magline_editor_model.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace ombrex {

class CellBox;

// The MagLine settings (`TmaglineF`), "MagLine Settings": shows and edits the live MagLine table
// entry by entry, adds entries and writes "autoline.ini". Modal, without OK or Cancel; one instance
// lives as long as the main window, so the matrix cursor and the typing flag keep their values
// between openings.
class MagLineSettings : public QDialog {
  Q_OBJECT

 public:
  MagLineSettings(Document& document, DataFolders folders,
                  std::function<void(std::string_view)> showMessage, QWidget* parent = nullptr);
  ~MagLineSettings() override;

  const MagLineEditorModel& model() const { return model_; }

  // Handlers, named for what they do.
  void refreshOnShow();
  void indexStepped();
  void selectTypedIndex();
  void pressMatrix(QPoint position);
  void startCharEdited(const QString& text);
  void startCharClicked();
  void directionChosen(int item);
  void addEntry();
  void saveTable();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  // Show the selected entry: the matrix, the start char field and the start direction.
  void showSelectedEntry();
  void renderEntry(const MagLineEntryView& view);
  void drawMatrixCursor(const QColor& colour);
  void applyUpDownRange();
  // `typeKey`; whether the key was consumed.
  bool typeKey(const QString& text, int qtKey);

  Document& document_;
  DataFolders folders_;
  std::function<void(std::string_view)> showMessage_;
  MagLineEditorModel model_;

  QSpinBox* index_ = nullptr;
  QLineEdit* startChar_ = nullptr;
  QGroupBox* directions_ = nullptr;
  QButtonGroup* directionButtons_ = nullptr;
  QGroupBox* matrixGroup_ = nullptr;
  CellBox* matrix_ = nullptr;
  QPushButton* refresh_ = nullptr;
};

}  // namespace ombrex
