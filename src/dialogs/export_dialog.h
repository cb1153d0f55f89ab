#pragma once

#include <QDialog>
#include <QImage>
#include <functional>
#include <optional>
#include <string>

#include "base/canvas.h"
#include "base/grid.h"
#include "textio/export_options.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSettings;
class QSpinBox;

namespace ombrex {

// "Exportieren... / Export...": the export options with a live preview of the result, which
// "Copy" puts on the clipboard and "Save..." writes to a file. The options are kept in the
// settings between runs.
class ExportDialog : public QDialog {
  Q_OBJECT

 public:
  struct Services {
    // Asks for the file to write (filter, suggested name, suffix), with the overwrite question;
    // empty when cancelled.
    std::function<QString(const QString&, const QString&, const QString&)> chooseFile;
    // Shows a message (a file that cannot be written).
    std::function<void(std::string_view)> report;
    // The drawing as the surface paints it, for PNG, its cells shown as the look says.
    std::function<QImage(const ExportOptions&, const CellLook&)> renderPng;
    // The drawing's Unicode lines look, with or without junction dots.
    std::function<CellLook(bool junctionDots)> unicodeLook;
  };

  ExportDialog(const Grid& grid, CellMetrics metrics, int languageNumber, QSettings& settings,
               Services services, QWidget* parent = nullptr);

  const ExportOptions& options() const { return options_; }
  // What Copy and Save... give for the current options: text and SVG as bytes, PNG as a file.
  std::string result() const;

  void copyClicked();
  void saveClicked();

  static ExportOptions loadOptions(QSettings& settings);
  static void storeOptions(QSettings& settings, const ExportOptions& options);

 private:
  // A caption in the interface's language: German, or English for every other.
  QString caption(const char* german, const char* english) const;
  void buildOptionControls();
  void buildPreview();
  void buildButtons();
  void layOut();
  void connectControls();
  void readControls();
  void showOptions();
  void updatePreview();
  // The look the options ask for: the Unicode lines look, made once for each dots setting, or
  // none for ASCII.
  const CellLook& look() const;

  const Grid& grid_;
  CellMetrics metrics_;
  bool german_;
  QSettings& settings_;
  Services services_;
  ExportOptions options_;
  QString lastName_ = "unnamed";
  mutable std::optional<CellLook> looks_[2];  // without and with junction dots
  bool updating_ = false;

  QComboBox* format_;
  QComboBox* lineEnd_;
  QComboBox* encoding_;
  QComboBox* charset_;
  QCheckBox* junctionDots_;
  QCheckBox* trailer_;
  QComboBox* crop_;
  QComboBox* wrap_;
  QComboBox* prefix_;
  QCheckBox* gridLines_;
  QSpinBox* zoom_;
  QCheckBox* transparent_;
  QPlainTextEdit* preview_;
  QScrollArea* imageBox_;
  QLabel* image_;
  QLabel* warning_;
  QPushButton* copy_;
  QPushButton* save_;
  QPushButton* close_;
};

}  // namespace ombrex
