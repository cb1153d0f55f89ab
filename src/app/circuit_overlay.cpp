#include "app/circuit_overlay.h"

#include <algorithm>
#include <array>

namespace ombrex {
namespace {

// A ring in a red deeper than the pick marks' ink, so a finding is not taken for a pick.
const QColor kMark(210, 0, 0);
const QColor kChosenFill(210, 0, 0, 50);
// The net's characters turn magenta, a colour no ink of the drawing uses, on a pale wash of it.
const QColor kNetInk(200, 0, 200);
const QColor kNetWash(255, 215, 255);

}  // namespace

QRect CircuitOverlay::markRect(const CellRect& at, CellMetrics cell) {
  const QRect cells = cellsRect(at, cell);
  // A cell gets a circle round its character, wide enough to be seen on a narrow cell; a
  // part's block an ellipse that just holds it.
  const bool one = at.left == at.right && at.top == at.bottom;
  const int width = one ? std::max(2 * cell.width, cell.height) + 6 : cells.width() * 4 / 3;
  const int height = one ? width : cells.height() * 4 / 3;
  return QRect(cells.center().x() - width / 2, cells.center().y() - height / 2, width, height);
}

QRect CircuitOverlay::cellsRect(const CellRect& cells, CellMetrics cell) {
  return QRect(cells.left * cell.width, cells.top * cell.height,
               (cells.right - cells.left + 1) * cell.width,
               (cells.bottom - cells.top + 1) * cell.height);
}

QRegion CircuitOverlay::marksRegion(CellMetrics cell) const {
  QRegion region;
  // The pen's width and its antialiased edge lie outside the ring's rectangle.
  for (const CellRect& at : marks_) region += markRect(at, cell).adjusted(-3, -3, 3, 3);
  return region;
}

QRegion CircuitOverlay::netRegion(CellMetrics cell) const {
  QRegion region;
  for (const CellRect& run : net_) region += cellsRect(run, cell);
  return region;
}

QRegion CircuitOverlay::setMarks(std::vector<CellRect> marks, CellMetrics cell) {
  QRegion changed = marksRegion(cell);
  marks_ = std::move(marks);
  chosen_ = -1;
  return changed + marksRegion(cell);
}

QRegion CircuitOverlay::chooseMark(int index, CellMetrics cell) {
  if (index < 0 || index >= static_cast<int>(marks_.size())) index = -1;
  QRegion changed;
  for (const int i : {chosen_, index}) {
    if (i >= 0) changed += markRect(marks_[i], cell).adjusted(-3, -3, 3, 3);
  }
  chosen_ = index;
  return changed;
}

QRegion CircuitOverlay::setNet(std::vector<CellRect> runs, CellMetrics cell) {
  if (runs == net_) return {};
  QRegion changed = netRegion(cell);
  net_ = std::move(runs);
  return changed + netRegion(cell);
}

namespace {

// The drawing's channels in the net's colours: black turns into the ink and white into the
// wash (the ink "screened" over the pixel, then the wash multiplied), the grid's grey between.
struct NetColours {
  std::array<std::array<QRgb, 256>, 3> channel{};  // red, green, blue, each in its place
  NetColours() {
    const int ink[] = {kNetInk.red(), kNetInk.green(), kNetInk.blue()};
    const int wash[] = {kNetWash.red(), kNetWash.green(), kNetWash.blue()};
    for (int c = 0; c < 3; ++c) {
      for (int v = 0; v < 256; ++v) {
        const int out = (ink[c] + v - ink[c] * v / 255) * wash[c] / 255;
        channel[c][v] = static_cast<QRgb>(out) << (16 - 8 * c);
      }
    }
  }
  QRgb operator()(QRgb pixel) const {
    return 0xff000000u | channel[0][qRed(pixel)] | channel[1][qGreen(pixel)] |
           channel[2][qBlue(pixel)];
  }
};

}  // namespace

void CircuitOverlay::paint(QPainter& p, const QRect& clip, CellMetrics cell,
                           const QImage& drawing) const {
  if (net_.empty() && marks_.empty()) return;
  p.save();
  // The net's pixels are made from the drawing's by hand: the painter's blend modes for this
  // take several times as long over a net that crosses the whole drawing.
  for (const CellRect& run : net_) {
    const QRect r = cellsRect(run, cell) & clip & drawing.rect();
    if (r.isEmpty()) continue;
    if (scratch_.width() < r.width() || scratch_.height() < r.height()) {
      scratch_ = QImage(std::max(scratch_.width(), r.width()),
                        std::max(scratch_.height(), r.height()), QImage::Format_RGB32);
    }
    static const NetColours colours;
    for (int y = 0; y < r.height(); ++y) {
      const auto* from =
          reinterpret_cast<const QRgb*>(drawing.constScanLine(r.top() + y)) + r.left();
      auto* to = reinterpret_cast<QRgb*>(scratch_.scanLine(y));
      for (int x = 0; x < r.width(); ++x) to[x] = colours(from[x]);
    }
    p.drawImage(r.topLeft(), scratch_, QRect(0, 0, r.width(), r.height()));
  }
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < static_cast<int>(marks_.size()); ++i) {
    const QRect ring = markRect(marks_[i], cell);
    if (!ring.adjusted(-3, -3, 3, 3).intersects(clip)) continue;
    const bool chosen = i == chosen_;
    p.setPen(QPen(kMark, chosen ? 3 : 2));
    p.setBrush(chosen ? QBrush(kChosenFill) : QBrush(Qt::NoBrush));
    p.drawEllipse(QRectF(ring).adjusted(0.5, 0.5, -0.5, -0.5));
  }
  p.restore();
}

}  // namespace ombrex
