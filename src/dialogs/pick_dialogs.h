#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "editor/host.h"

class QListWidget;

namespace ombrex {

// The pick chooser (`Tsresult`): the chooser for items anchored at the same cell. A click on an
// entry closes it.
class PickChooser : public QDialog {
  Q_OBJECT
 public:
  explicit PickChooser(QWidget* parent = nullptr);
  // Shows the entries with none preselected; the clicked entry, or nothing when closed otherwise.
  std::optional<std::size_t> choose(const std::vector<std::string>& entries);
  QListWidget* list() const { return list_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QListWidget* list_;
};

// `Tselectform`: move, copy or delete the selected rectangle. Each button closes it.
class Tselectform : public QDialog {
  Q_OBJECT
 public:
  explicit Tselectform(QWidget* parent = nullptr);
  SelectionAction ask();

 private:
  SelectionAction action_ = SelectionAction::Cancel;
};

}  // namespace ombrex
