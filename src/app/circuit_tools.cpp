/*
 * Builds the window's Circuit menu and a findings dock, and shows check results and the net under
 * the pointer through a CircuitOverlay drawn over the surface, without touching any cell. The
 * circuit model is read from the document and the pin table only on demand and cached by document
 * revision. Each net's cells are gathered once as row runs, so a pointer move only looks up a net
 * and hands over its runs. check() fills the list and the overlay's marks in the same order, so
 * one row index serves findings_, the list and the marks. Every overlay setter returns the changed
 * pixels, which repaint limits to the visible part.
 */
#include "app/circuit_tools.h"

#include <QAction>
#include <QCursor>
#include <QDockWidget>
#include <QEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <algorithm>

#include "app/drawing_surface.h"
#include "base/language_file.h"
#include "base/messages.h"
#include "base/terminal_language.h"

namespace ombrex {

CircuitTools::CircuitTools(QMainWindow& window, Document& document, DrawingSurface& surface,
                           QScrollArea& scrollBox, DataFolders folders,
                           std::function<void(std::string_view)> showMessage)
    : QObject(&window),
      window_(window),
      document_(document),
      surface_(surface),
      scrollBox_(scrollBox),
      folders_(std::move(folders)),
      showMessage_(std::move(showMessage)) {
  setObjectName("circuitTools");
  menu_ = new QMenu(&window);
  menu_->setObjectName("circuitMenu");
  // The menu title is a named text like each item, so the language file can rename it along with
  // them.
  namedTexts_.emplace_back("Circuit", [this](const QString& text) { menu_->setTitle(text); });
  addItem("CircuitCheck", [this] { check(); })->setObjectName("circuitCheck");
  // No handler here: the toggled connection below routes clicks and code-set checks alike through
  // setNetShown.
  netAction_ = addItem("CircuitNet", {});
  netAction_->setObjectName("circuitNet");
  netAction_->setCheckable(true);
  connect(netAction_, &QAction::toggled, this, &CircuitTools::setNetShown);

  dock_ = new QDockWidget(&window);
  dock_->setObjectName("circuitFindings");
  list_ = new QListWidget(dock_);
  list_->setObjectName("findingsList");
  dock_->setWidget(list_);
  namedTexts_.emplace_back("CircuitFindings",
                           [this](const QString& text) { dock_->setWindowTitle(text); });
  window.addDockWidget(Qt::BottomDockWidgetArea, dock_);
  dock_->hide();
  // A click on the entry already chosen scrolls back to it as well.
  connect(list_, &QListWidget::currentRowChanged, this, &CircuitTools::chooseFinding);
  // For one click both signals may call chooseFinding; it only scrolls and marks again.
  connect(list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { chooseFinding(list_->row(item)); });

  // German until the language file is read, as every built-in caption.
  for (const auto& [name, set] : namedTexts_) set(QString::fromUtf8(builtInCaption(name, 1)));

  // The zoomed cell and image are read at each paint, so a zoom needs no further call here.
  surface_.setOverlay([this](QPainter& p, const QRect& clip) {
    overlay_.paint(p, clip, surface_.zoomedCell(), surface_.image());
  });
  surface_.installEventFilter(this);
}

QAction* CircuitTools::addItem(std::string_view captionName, std::function<void()> handler) {
  QAction* action = menu_->addAction(QString::fromUtf8(builtInCaption(captionName, 1)));
  if (handler) connect(action, &QAction::triggered, this, std::move(handler));
  namedTexts_.emplace_back(captionName, [action](const QString& text) { action->setText(text); });
  return action;
}

const PinTable& CircuitTools::pins() {
  if (!pins_) {
    PinTableLoad load = loadPinTable(folders_);
    // Messages are shown once, since pins_ stays set even after a load that reported problems.
    for (const std::string& message : load.messages) showMessage_(message);
    pins_ = std::move(load.table);
  }
  return *pins_;
}

const Circuit& CircuitTools::circuit() {
  const PinTable& table = pins();
  // The cache holds while the revision is unchanged; check() resets circuit_ to force a fresh
  // read.
  if (circuit_ && circuitRevision_ == document_.revision()) return *circuit_;
  circuit_ = readCircuit(document_, table);
  circuitRevision_ = document_.revision();
  // The cells of each net once, so a move of the pointer onto it only hands them over.
  netRuns_.assign(circuit_->nets.size(), {});
  // Cells are visited along each row in rising column order. A cell joins its net's last run only
  // when it lies directly right of that run on the same row: net cells at columns 4, 5 and 6 of
  // row 2 give {4,2,6,2}, while a gap at column 5 gives two runs.
  for (int row = 0; row < kGridRows; ++row) {
    for (int column = 0; column < kGridColumns; ++column) {
      const int net = circuit_->netAt({column, row});
      if (net < 0) continue;
      std::vector<CellRect>& runs = netRuns_[net];
      if (!runs.empty() && runs.back().top == row && runs.back().right == column - 1) {
        runs.back().right = column;
      } else {
        runs.push_back({column, row, column, row});
      }
    }
  }
  // A crossing's cell is added to its listed net as a one-cell run, so that net's highlight
  // includes the crossing.
  for (const Circuit::CrossingNet& crossing : circuit_->crossings) {
    const Cell at = crossing.cell;
    netRuns_[crossing.net].push_back({at.column, at.row, at.column, at.row});
  }
  return *circuit_;
}

void CircuitTools::check() {
  // Read afresh: the symbol editor changes the library in place, which is no new revision.
  circuit_.reset();
  const Circuit& model = circuit();
  clearMarks();
  findings_ = model.findings;
  // Any language other than German shows the English text.
  const Language language = languageOf(document_.languageNumber) == Language::German
                                ? Language::German
                                : Language::English;
  // A part's finding stands at its block's corner, which may be blank: the ring goes round
  // the block.
  std::vector<CellRect> marks;
  const auto markOf = [&model](const Finding& finding) {
    const Cell at = finding.cell;
    // Only these two kinds are looked up at a part's corner; if no part's box starts there, the
    // single cell is ringed.
    if (finding.kind == FindingKind::NoReference || finding.kind == FindingKind::NoGround) {
      for (const CircuitPart& part : model.parts) {
        if (part.box.left == at.column && part.box.top == at.row) return part.box;
      }
    }
    return CellRect{at.column, at.row, at.column, at.row};
  };
  {
    // Blocking signals keeps the filling of the list from reaching chooseFinding.
    const QSignalBlocker quiet(list_);
    for (const Finding& finding : findings_) {
      list_->addItem(
          QString("%1,%2: %3")
              .arg(finding.cell.column)
              .arg(finding.cell.row)
              .arg(QString::fromStdString(oneLanguage(findingMessage(finding), language))));
      // Marks are pushed in row order, so chooseFinding can take marks()[row].
      marks.push_back(markOf(finding));
    }
    if (findings_.empty()) {
      auto* clean = new QListWidgetItem(QString::fromUtf8(
          inLanguage(document_.languageNumber, "Keine Befunde: die Schaltung ist in Ordnung.",
                     "No findings: the circuit is sound.")));
      // The row is not selectable, and since findings_ is empty chooseFinding ignores it.
      clean->setFlags(Qt::ItemIsEnabled);
      list_->addItem(clean);
    }
  }
  repaint(overlay_.setMarks(std::move(marks), surface_.zoomedCell()));
  dock_->show();
  dock_->raise();
  // The first time a few lines high: the drawing keeps the room.
  if (!dockSized_) {
    dockSized_ = true;
    // The font height is the lower bound when the first row's size hint is smaller.
    const int line = std::max(list_->sizeHintForRow(0), list_->fontMetrics().height());
    window_.resizeDocks({dock_}, {6 * line + 2 * list_->frameWidth()}, Qt::Vertical);
  }
}

void CircuitTools::chooseFinding(int row) {
  // This rejects the -1 of a cleared list and the no-findings row.
  if (row < 0 || row >= static_cast<int>(findings_.size())) return;
  const CellMetrics cell = surface_.zoomedCell();
  // With room around it, so the finding is seen with what it concerns.
  const QPoint at = CircuitOverlay::markRect(overlay_.marks()[row], cell).center();
  // The margins keep about eight cells across and four down visible around the mark.
  scrollBox_.ensureVisible(at.x(), at.y(), 8 * cell.width, 4 * cell.height);
  repaint(overlay_.chooseMark(row, cell));
}

void CircuitTools::clearMarks() {
  // Nothing is shown, so the repaint is skipped.
  if (findings_.empty() && overlay_.marks().empty() && list_->count() == 0) return;
  findings_.clear();
  {
    const QSignalBlocker quiet(list_);
    list_->clear();
  }
  repaint(overlay_.setMarks({}, surface_.zoomedCell()));
}

void CircuitTools::documentChanged() {
  clearMarks();
  circuit_.reset();
  if (!netShown_) return;
  // The old net's cells may have moved or gone: take it away, then show the new one.
  repaint(overlay_.setNet({}, surface_.zoomedCell()));
  // Resetting shownNet_ keeps showNetAt from returning early when the new net has the old index.
  shownNet_ = -1;
  showNetAt(pointer_);
}

void CircuitTools::escape() {
  clearMarks();
}

void CircuitTools::setNetShown(bool shown) {
  netShown_ = shown;
  if (netAction_->isChecked() != shown) {
    // Without blocking, setting the check here would emit toggled and enter setNetShown again.
    const QSignalBlocker quiet(netAction_);
    netAction_->setChecked(shown);
  }
  pointer_.reset();
  if (shown && surface_.underMouse()) {
    const QPoint at = surface_.mapFromGlobal(QCursor::pos());
    // The pointer is read at once, so the highlight appears before any mouse move.
    pointer_ = surface_.zoomedCell().cellAt(at.x(), at.y());
  }
  showNetAt(pointer_);
}

void CircuitTools::showNetAt(std::optional<Cell> cell) {
  // circuit() here may re-read the model after a change.
  const int net = netShown_ && cell ? circuit().netAt(*cell) : -1;
  // Moves within the same net cost only the lookup, with no repaint.
  if (net == shownNet_) return;
  shownNet_ = net;
  repaint(
      overlay_.setNet(net >= 0 ? netRuns_[net] : std::vector<CellRect>{}, surface_.zoomedCell()));
}

void CircuitTools::repaint(const QRegion& region) {
  // Only what the scroll box shows, as the surface's own updates: scrolling paints the rest.
  const QRegion visible = region & surface_.visibleRegion();
  if (!visible.isEmpty()) surface_.update(visible);
}

bool CircuitTools::eventFilter(QObject* watched, QEvent* event) {
  // It always returns false, so the surface still receives every event.
  if (watched != &surface_ || !netShown_) return false;
  if (event->type() == QEvent::MouseMove) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    pointer_ = surface_.zoomedCell().cellAt(at.x(), at.y());
    showNetAt(pointer_);
  } else if (event->type() == QEvent::Leave) {
    pointer_.reset();
    showNetAt(pointer_);
  }
  return false;
}

}  // namespace ombrex
