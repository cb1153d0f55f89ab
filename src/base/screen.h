#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "base/cell.h"
#include "base/grid.h"

namespace ombrex {

// The colour a cell is drawn in. Normal is the surface's default text colour; the others are
// the colours the editor's previews and marks use. Preview is what follows the mouse and is not
// yet part of the drawing (a symbol, line, text or block about to be placed).
enum class Ink : std::uint8_t { Normal, Red, Green, Blue, Silver, Preview };
inline constexpr int kInkCount = 6;

struct ScreenCell {
  std::uint8_t ch = 0;
  Ink ink = Ink::Normal;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

// The two coloured lines the row and column tools draw on the boundaries of the row or column
// under the mouse: the top and bottom edge of row `index`, or the left and right edge of column
// `index`. They are marks, not cells: the widget draws them over the cells it paints, across the
// active area. A repaint of any cell along them takes them away, as it redraws the grid lines
// there.
struct GuideLines {
  enum class Axis : std::uint8_t { Row, Column };
  Axis axis = Axis::Row;
  int index = 0;
  Ink ink = Ink::Green;  // Green for the insert tools, Red for the delete tools
  friend bool operator==(const GuideLines&, const GuideLines&) = default;
};

// The text cursor of editor mode: a blue box (RGB 0, 0, 255) around one cell, filled with the
// surface's background, so the cell's character is hidden while the box shows. It is a mark
// on that cell, not its content: a repaint of the cell takes it away.
using CursorBox = Cell;

// What the drawing surface shows, cell by cell. Drawing routines always draw here; with the
// write flag they also store into the grid. The widget paints this model and nothing else: it
// takes the cells changed since the last paint and redraws them with their grid lines.
class Screen {
 public:
  ScreenCell cell(int column, int row) const {
    return Grid::inStorage(column, row) ? cells_[index(column, row)] : ScreenCell{};
  }

  // Draws one character in the current ink. Cells outside the storage are skipped.
  void draw(int column, int row, std::uint8_t ch) {
    if (!Grid::inStorage(column, row)) return;
    cells_[index(column, row)] = {ch, ink_};
    touch(column, row);
  }

  Ink ink() const { return ink_; }
  void setInk(Ink ink) { ink_ = ink; }

  // Copies grid cells to the screen in the normal ink. The corners are clamped into the active
  // area and ordered, so any pair of cells is accepted.
  void repaintRange(const Grid& grid, int x1, int y1, int x2, int y2);
  // The four border lines of the rectangle spanned by two cells: takes a rubber band away.
  void repaintOutline(const Grid& grid, int ax, int ay, int bx, int by);
  void fullRepaint(const Grid& grid);
  // Marks the cells of a rectangle for repainting without changing them: the widget draws
  // grid lines over every cell it paints, so this is how "redraw the grid lines" reaches it.
  void touchRange(int x1, int y1, int x2, int y2);

  // The guide lines on the screen, if any. Setting them (or none) marks the cells along the old
  // and the new lines dirty.
  const std::optional<GuideLines>& guides() const { return guides_; }
  void setGuides(std::optional<GuideLines> guides);

  // The text cursor box on the screen, if any. Setting it (or none) marks the old and the new
  // cell dirty.
  const std::optional<CursorBox>& cursorBox() const { return cursorBox_; }
  void setCursorBox(std::optional<CursorBox> box);

  // The bounding rectangle of the change since the last take; taking it forgets the change (the
  // widget does so when it repaints everything).
  CellRect takeDirty();
  // The same change cell by cell, as runs of changed cells within a row, so that a row band and
  // a column band stay two thin stripes instead of their bounding box. Taking them forgets the
  // change, as takeDirty does. `runs` is cleared first.
  struct CellRun {
    int row = 0;
    int left = 0;
    int right = 0;
  };
  void takeDirtyRuns(std::vector<CellRun>& runs);
  const CellRect& dirty() const { return dirty_; }
  // Called when a change follows the last take: the window schedules one paint for all the
  // changes that come before it runs.
  void setChangedHook(std::function<void()> hook) { changedHook_ = std::move(hook); }

 private:
  static constexpr int index(int column, int row) { return column * kGridRows + row; }
  void touch(int column, int row);
  void markDirty(const CellRect& rect);
  void touchGuides();

  std::array<ScreenCell, kGridColumns * kGridRows> cells_{};
  Ink ink_ = Ink::Normal;
  // Bounds the rows that hold bits, so a take looks at only those.
  CellRect dirty_;
  // One bit per cell, row by row: 200 columns in four words.
  std::array<std::array<std::uint64_t, 4>, kGridRows> dirtyBits_{};
  std::optional<GuideLines> guides_;
  std::optional<CursorBox> cursorBox_;
  std::function<void()> changedHook_;
};

}  // namespace ombrex
