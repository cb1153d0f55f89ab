#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <vector>

#include "base/canvas.h"
#include "base/cell.h"

namespace ombrex {

// What the circuit tools draw over the drawing without changing a cell: a ring round each
// finding of the last check (its cell, or the block of the part it concerns), and the net under the
// pointer in a highlight colour. It holds cells; every setter returns the surface pixels that now
// look different, for the caller to repaint.
class CircuitOverlay {
 public:
  QRegion setMarks(std::vector<CellRect> marks, CellMetrics cell);
  // The mark of the chosen finding is drawn stronger; -1 chooses none.
  QRegion chooseMark(int index, CellMetrics cell);
  const std::vector<CellRect>& marks() const { return marks_; }
  int chosenMark() const { return chosen_; }

  // The cells of the highlighted net as runs along rows; an empty list shows none.
  QRegion setNet(std::vector<CellRect> runs, CellMetrics cell);
  const std::vector<CellRect>& net() const { return net_; }

  // Draws what lies in `clip` (surface pixels) over `drawing`, the surface's picture of the
  // cells, which the net's colours are made from.
  void paint(QPainter& p, const QRect& clip, CellMetrics cell, const QImage& drawing) const;

  // The ring round a mark, and the pixels of a run of cells.
  static QRect markRect(const CellRect& at, CellMetrics cell);
  static QRect cellsRect(const CellRect& cells, CellMetrics cell);

 private:
  QRegion marksRegion(CellMetrics cell) const;
  QRegion netRegion(CellMetrics cell) const;

  std::vector<CellRect> marks_;
  int chosen_ = -1;
  std::vector<CellRect> net_;
  mutable QImage scratch_;  // a run of the net in its colours, reused from paint to paint
};

}  // namespace ombrex
