#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/circuit_overlay.h"
#include "base/data_folders.h"
#include "circuit/circuit.h"
#include "circuit/pin_table.h"
#include "document/document.h"

class QAction;
class QDockWidget;
class QListWidget;
class QMainWindow;
class QMenu;
class QScrollArea;

namespace ombrex {

class DrawingSurface;

// The window's "Circuit" menu: "Check" rings every finding on the drawing and lists them in a
// dock, where choosing one scrolls the drawing to it; "Show net under the mouse" highlights the
// whole net under the pointer. Both draw over the surface (CircuitOverlay) and never change a
// cell. The model is read once per revision of the command list and kept for the pointer.
class CircuitTools : public QObject {
  Q_OBJECT

 public:
  // Texts set from the language file's named captions, each with its name.
  using NamedText = std::pair<std::string_view, std::function<void(const QString&)>>;

  CircuitTools(QMainWindow& window, Document& document, DrawingSurface& surface,
               QScrollArea& scrollBox, DataFolders folders,
               std::function<void(std::string_view)> showMessage);

  QMenu* menu() const { return menu_; }
  QDockWidget* findingsDock() const { return dock_; }
  // Every caption of the menu and the dock, for the window to set from the language file.
  const std::vector<NamedText>& namedTexts() const { return namedTexts_; }
  // A further menu item whose caption is the named one (a row of kNamedCaptions).
  QAction* addItem(std::string_view captionName, std::function<void()> handler);

  // The model of the document as it is now, read again only after a change.
  const Circuit& circuit();
  // The pins of the symbols, read at the first use.
  const PinTable& pins();

  void check();
  void setNetShown(bool shown);
  bool netShown() const { return netShown_; }
  // Scrolls the drawing to the finding of that row of the list and marks it as chosen.
  void chooseFinding(int row);
  // What the window tells: the command list changed; Escape was pressed.
  void documentChanged();
  void escape();

  const CircuitOverlay& overlay() const { return overlay_; }
  QListWidget* findingsList() const { return list_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void clearMarks();
  void showNetAt(std::optional<Cell> cell);
  void repaint(const QRegion& region);

  QMainWindow& window_;
  Document& document_;
  DrawingSurface& surface_;
  QScrollArea& scrollBox_;
  DataFolders folders_;
  std::function<void(std::string_view)> showMessage_;
  QMenu* menu_ = nullptr;
  QAction* netAction_ = nullptr;
  QDockWidget* dock_ = nullptr;
  QListWidget* list_ = nullptr;
  std::vector<NamedText> namedTexts_;

  std::optional<PinTable> pins_;  // read at the first use, not at start
  std::optional<Circuit> circuit_;
  std::uint64_t circuitRevision_ = 0;
  // Per net, its cells as runs along rows (a crossing's cell in its vertical net too).
  std::vector<std::vector<CellRect>> netRuns_;

  CircuitOverlay overlay_;
  std::vector<Finding> findings_;  // those the list shows, in its order
  bool netShown_ = false;
  std::optional<Cell> pointer_;  // the cell under the pointer while it is over the drawing
  int shownNet_ = -1;
  bool dockSized_ = false;
};

}  // namespace ombrex
