/*
 * Keeps a copy of the grid's cells with their ink, and a dirty rectangle that gathers every
 * changed cell until takeDirty hands it out and empties it. repaintRange copies cells from the
 * grid and grows the rectangle. It also drops guide lines or a cursor box whose cells it
 * overwrote. The touch methods only mark cells as dirty, and setGuides and setCursorBox mark both
 * the old and the new position.
 */
#include "document/screen.h"

#include <algorithm>
#include <utility>

namespace ombrex {

void CellRect::unite(const CellRect& other) {
  // An empty `other` leaves the rectangle as it is, and an empty one is replaced whole.
  if (other.empty()) return;
  if (empty()) {
    *this = other;
    return;
  }
  left = std::min(left, other.left);
  top = std::min(top, other.top);
  right = std::max(right, other.right);
  bottom = std::max(bottom, other.bottom);
}

void Screen::touch(int column, int row) {
  if (dirty_.empty()) {
    dirty_ = {column, row, column, row};
    return;
  }
  dirty_.left = std::min(dirty_.left, column);
  dirty_.top = std::min(dirty_.top, row);
  dirty_.right = std::max(dirty_.right, column);
  dirty_.bottom = std::max(dirty_.bottom, row);
}

void Screen::repaintRange(const Grid& grid, int x1, int y1, int x2, int y2) {
  const int lastColumn = grid.columns() - 1;
  const int lastRow = grid.rows() - 1;
  // Coordinates are clamped before they are swapped, so reversed corners work: x1 = 5, x2 = -3
  // become 5 and 0, then 0..5.
  x1 = std::clamp(x1, 0, lastColumn);
  x2 = std::clamp(x2, 0, lastColumn);
  y1 = std::clamp(y1, 0, lastRow);
  y2 = std::clamp(y2, 0, lastRow);
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  for (int c = x1; c <= x2; ++c) {
    for (int r = y1; r <= y2; ++r) cells_[index(c, r)] = {grid.at(c, r), Ink::Normal};
  }
  dirty_.unite({x1, y1, x2, y2});
  // The lines of a band lie in the cells of its row or column and of the next one.
  if (guides_) {
    const int first = guides_->index;
    const bool crosses = guides_->axis == GuideLines::Axis::Row ? y1 <= first + 1 && y2 >= first
                                                                : x1 <= first + 1 && x2 >= first;
    // The repaint overwrote the band's cells, so the guides are no longer drawn there.
    if (crosses) guides_.reset();
  }
  // The box's cell was overwritten, so the box is dropped.
  if (cursorBox_ && cursorBox_->column >= x1 && cursorBox_->column <= x2 && cursorBox_->row >= y1 &&
      cursorBox_->row <= y2) {
    cursorBox_.reset();
  }
}

// Repaints the four edges only; each corner is copied twice.
void Screen::repaintOutline(const Grid& grid, int ax, int ay, int bx, int by) {
  repaintRange(grid, ax, ay, bx, ay);
  repaintRange(grid, ax, by, bx, by);
  repaintRange(grid, ax, ay, ax, by);
  repaintRange(grid, bx, ay, bx, by);
}

void Screen::fullRepaint(const Grid& grid) {
  repaintRange(grid, 0, 0, grid.columns() - 1, grid.rows() - 1);
  // Every grid line is drawn again, also where guides lie beyond a shrunken active area.
  setGuides(std::nullopt);
  setCursorBox(std::nullopt);
}

void Screen::touchRange(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  // Clamps to the full grid size, not to the active area.
  x2 = std::min(x2, kGridColumns - 1);
  y2 = std::min(y2, kGridRows - 1);
  dirty_.unite({x1, y1, x2, y2});
}

void Screen::touchGuides() {
  if (!guides_) return;
  const int first = guides_->index;
  if (guides_->axis == GuideLines::Axis::Row) {
    touchRange(0, first, kGridColumns - 1, first + 1);
  } else {
    touchRange(first, 0, first + 1, kGridRows - 1);
  }
}

void Screen::setGuides(std::optional<GuideLines> guides) {
  // Marking the old band and then the new one makes both get redrawn.
  touchGuides();
  guides_ = guides;
  touchGuides();
}

void Screen::setCursorBox(std::optional<CursorBox> box) {
  if (cursorBox_)
    touchRange(cursorBox_->column, cursorBox_->row, cursorBox_->column, cursorBox_->row);
  cursorBox_ = box;
  if (cursorBox_)
    touchRange(cursorBox_->column, cursorBox_->row, cursorBox_->column, cursorBox_->row);
}

CellRect Screen::takeDirty() {
  return std::exchange(dirty_, CellRect{});
}

}  // namespace ombrex
