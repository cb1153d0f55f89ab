#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <vector>

#include "base/canvas.h"
#include "base/cell.h"

namespace ombrex {

// What the circuit tools draw over the drawing without changing a cell: a ring at each finding
// of the last check, and the net under the pointer in a highlight colour. It holds cells; every
// setter returns the surface pixels that now look different, for the caller to repaint.
class CircuitOverlay {
 public:
  QRegion setMarks(std::vector<Cell> cells, CellMetrics cell);
  // The mark of the chosen finding is drawn stronger; -1 chooses none.
  QRegion chooseMark(int index, CellMetrics cell);
  const std::vector<Cell>& marks() const { return marks_; }
  int chosenMark() const { return chosen_; }

  // The cells of the highlighted net as runs along rows; an empty list shows none.
  QRegion setNet(std::vector<CellRect> runs, CellMetrics cell);
  const std::vector<CellRect>& net() const { return net_; }

  // Draws what lies in `clip` (surface pixels) over `drawing`, the surface's picture of the
  // cells, which the net's colours are made from.
  void paint(QPainter& p, const QRect& clip, CellMetrics cell, const QImage& drawing) const;

  // The pixels a mark at `at` covers, and those of a run of cells.
  static QRect markRect(Cell at, CellMetrics cell);
  static QRect cellsRect(const CellRect& cells, CellMetrics cell);

 private:
  QRegion marksRegion(CellMetrics cell) const;
  QRegion netRegion(CellMetrics cell) const;

  std::vector<Cell> marks_;
  int chosen_ = -1;
  std::vector<CellRect> net_;
  mutable QImage scratch_;  // a run of the net in its colours, reused from paint to paint
};

}  // namespace ombrex
