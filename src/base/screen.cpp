#include "base/screen.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace ombrex {

namespace {

// Sets the bits of columns left..right in one row.
void setBits(std::array<std::uint64_t, 4>& row, int left, int right) {
  for (int word = left / 64; word <= right / 64; ++word) {
    const int from = std::max(left, word * 64) - word * 64;
    const int to = std::min(right, word * 64 + 63) - word * 64;
    const std::uint64_t upTo = to == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (to + 1)) - 1;
    row[word] |= upTo & ~((std::uint64_t{1} << from) - 1);
  }
}

}  // namespace

void Screen::markDirty(const CellRect& rect) {
  const CellRect r{std::max(rect.left, 0), std::max(rect.top, 0),
                   std::min(rect.right, kGridColumns - 1), std::min(rect.bottom, kGridRows - 1)};
  if (r.empty()) return;
  const bool wasClean = dirty_.empty();
  dirty_.unite(r);
  if (wasClean && changedHook_) changedHook_();
  for (int row = r.top; row <= r.bottom; ++row) setBits(dirtyBits_[row], r.left, r.right);
}

void Screen::takeDirtyRuns(std::vector<CellRun>& runs) {
  runs.clear();
  if (!dirty_.empty()) {
    for (int row = dirty_.top; row <= dirty_.bottom; ++row) {
      auto& bits = dirtyBits_[row];
      int c = 0;
      while (c < kGridColumns) {
        // Skip clear bits, then take the run of set ones.
        const std::uint64_t word = bits[c / 64] >> (c % 64);
        if (word == 0) {
          c = (c / 64 + 1) * 64;
          continue;
        }
        c += std::countr_zero(word);
        const int left = c;
        while (c < kGridColumns) {
          // Set bits from c on; the shifted-in zeros at the top end the count at the word's end.
          const int offset = c % 64;
          const int n = std::countr_zero(~(bits[c / 64] >> offset));
          c += n;
          if (offset + n < 64) break;
        }
        runs.push_back({row, left, c - 1});
      }
      bits = {};
    }
  }
  // Only the dirty rectangle's rows hold bits: a line of the circuit model's replay takes its
  // runs after drawing a few cells, and clearing all rows each time cost more than the drawing.
  dirty_ = CellRect{};
}

void Screen::touch(int column, int row) {
  dirtyBits_[row][column / 64] |= std::uint64_t{1} << (column % 64);
  if (dirty_.empty()) {
    dirty_ = {column, row, column, row};
    if (changedHook_) changedHook_();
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
  x1 = std::clamp(x1, 0, lastColumn);
  x2 = std::clamp(x2, 0, lastColumn);
  y1 = std::clamp(y1, 0, lastRow);
  y2 = std::clamp(y2, 0, lastRow);
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  for (int c = x1; c <= x2; ++c) {
    for (int r = y1; r <= y2; ++r) cells_[index(c, r)] = {grid.at(c, r), Ink::Normal};
  }
  markDirty({x1, y1, x2, y2});
  // The lines of a band lie in the cells of its row or column and of the next one.
  if (guides_) {
    const int first = guides_->index;
    const bool crosses = guides_->axis == GuideLines::Axis::Row ? y1 <= first + 1 && y2 >= first
                                                                : x1 <= first + 1 && x2 >= first;
    if (crosses) guides_.reset();
  }
  if (cursorBox_ && cursorBox_->column >= x1 && cursorBox_->column <= x2 && cursorBox_->row >= y1 &&
      cursorBox_->row <= y2) {
    cursorBox_.reset();
  }
}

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
  x2 = std::min(x2, kGridColumns - 1);
  y2 = std::min(y2, kGridRows - 1);
  markDirty({x1, y1, x2, y2});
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
  for (int row = dirty_.top; row <= dirty_.bottom; ++row) dirtyBits_[row] = {};
  return std::exchange(dirty_, CellRect{});
}

}  // namespace ombrex
