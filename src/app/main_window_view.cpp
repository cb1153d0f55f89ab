// The window's view: zoom, fitting the drawing to the window, the start zoom, grid lines, the
// Unicode look, and the settings that remember them.
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>

#include <algorithm>
#include <functional>

#include "app/circuit_tools.h"
#include "app/drawing_surface.h"
#include "app/main_window.h"
#include "circuit/unicode_lines.h"

namespace ombrex {
namespace {

// Zoom steps in percent; Ctrl+Plus, Ctrl+Minus and Ctrl+wheel walk along them.
constexpr int kZoomSteps[] = {50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 250, 300, 350, 400};

}  // namespace

void MainWindow::zoomBy(int steps, std::optional<QPoint> anchor) {
  const int current = surface_->zoom();
  const int count = static_cast<int>(std::size(kZoomSteps));
  // The step at or just below the current zoom, so a zoom between steps lands on one.
  int index = 0;
  while (index + 1 < count && kZoomSteps[index + 1] <= current) ++index;
  if (steps < 0 && kZoomSteps[index] < current) ++index;
  index = std::clamp(index + steps, 0, count - 1);
  setZoom(kZoomSteps[index], anchor);
}

void MainWindow::setZoom(int percent, std::optional<QPoint> anchor) {
  QScrollBar* h = scrollBox_->horizontalScrollBar();
  QScrollBar* v = scrollBox_->verticalScrollBar();
  // The point of the drawing under the anchor (or the viewport's centre), in unzoomed pixels.
  const QPoint at = anchor.value_or(scrollBox_->viewport()->rect().center());
  const QPoint base = surface_->toBasePixel(surface_->mapFrom(scrollBox_->viewport(), at));
  surface_->setZoom(percent);
  const QPoint after = surface_->fromBasePixel(base);
  h->setValue(after.x() - at.x());
  v->setValue(after.y() - at.y());
  zoomLabel_->setText(QString("%1 %").arg(surface_->zoom()));
  if (firstShown_) openSettings()->setValue("view/zoom", surface_->zoom());
}

void MainWindow::zoomToFit() {
  // The room without scroll bars, which a surface that fits does not need.
  const QSize room = scrollBox_->maximumViewportSize();
  int percent = DrawingSurface::kMaxZoom;
  while (percent > DrawingSurface::kMinZoom) {
    const QSize size = surface_->sizeAtZoom(percent);
    if (size.width() <= room.width() && size.height() <= room.height()) break;
    --percent;
  }
  setZoom(percent);
}

void MainWindow::setUnicodeLinesShown(bool shown) {
  if (shown) {
    showUnicodeLook();
  } else {
    surface_->setLook({});
  }
  if (unicodeAction_->isChecked() != shown) unicodeAction_->setChecked(shown);
  if (firstShown_) openSettings()->setValue("view/unicodeLines", shown);
}

void MainWindow::scheduleUnicodeLook() {
  if (unicodeLookPending_) return;
  unicodeLookPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        unicodeLookPending_ = false;
        if (unicodeAction_->isChecked()) showUnicodeLook();
      },
      Qt::QueuedConnection);
}

void MainWindow::showUnicodeLook() {
  // A view only: the circuit model tells wires from texts; cells and commands stay as they are.
  if (!circuitTools_) return;
  surface_->setLook(unicodeLook(circuitTools_->circuit(), document_.grid(), true));
}

void MainWindow::setGridLinesShown(bool shown) {
  surface_->setGridLinesShown(shown);
  if (gridAction_->isChecked() != shown) gridAction_->setChecked(shown);
  if (firstShown_) openSettings()->setValue("view/gridLines", shown);
}

void MainWindow::restoreSettings() {
  const auto settings = openSettings();
  lastFolder_ = settings->value("files/lastFolder").toString();
  fillRecentMenu();
  setGridLinesShown(settings->value("view/gridLines", true).toBool());
  setUnicodeLinesShown(settings->value("view/unicodeLines", false).toBool());
  setZoom(settings->contains("view/zoom") ? settings->value("view/zoom").toInt() : startZoom());
  const QByteArray geometry = settings->value("window/geometry").toByteArray();
  if (geometry.isEmpty() || !restoreGeometry(geometry)) {
    resize(initialSize());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      move(screen->availableGeometry().center() - rect().center());
    }
  }
}

void MainWindow::saveSettings() const {
  const auto settings = openSettings();
  settings->setValue("window/geometry", saveGeometry());
  settings->setValue("view/zoom", surface_->zoom());
  settings->setValue("view/gridLines", surface_->gridLinesShown());
  settings->setValue("view/unicodeLines", unicodeAction_->isChecked());
}

QSize MainWindow::wholeAreaSize() const {
  // The surface at the current zoom, plus everything around the scroll box.
  const QSize drawing = surface_->sizeAtZoom(surface_->zoom());
  const QSize around = sizeHint() - scrollBox_->sizeHint();
  const int frame = 2 * scrollBox_->frameWidth() + 4;
  return QSize(drawing.width() + around.width() + frame, drawing.height() + around.height() + frame)
      .expandedTo(minimumSizeHint());
}

int MainWindow::largestStartZoom(QSize room, const std::function<QSize(int)>& windowAt) {
  for (const int percent : {200, 150, 125}) {
    const QSize window = windowAt(percent);
    if (window.width() <= room.width() && window.height() <= room.height()) return percent;
  }
  return 100;
}

int MainWindow::startZoom() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 100;
  // The tenth left over holds the title bar and the frame the window manager adds.
  return largestStartZoom(screen->availableGeometry().size() * 0.9, [this](int percent) {
    surface_->setZoom(percent);
    return wholeAreaSize();
  });
}

QSize MainWindow::initialSize() const {
  // Wide enough for the status bar with its widest texts, where the screen has room.
  QSize wanted = wholeAreaSize().expandedTo(QSize(std::max(803, statusBarWidth_), 593));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize room = screen->availableGeometry().size() * 0.9;
    wanted = wanted.boundedTo(room.expandedTo(minimumSizeHint()));
  }
  return wanted;
}

}  // namespace ombrex
