#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/cell.h"
#include "base/grid.h"
#include "base/screen.h"

namespace ombrex {

// The write flag of every drawing routine: Yes stores into the grid as well as drawing on the
// screen; No only draws on the screen (previews).
enum class Write : bool { No = false, Yes = true };

// The status bar's panels, left to right.
enum class StatusPanel : std::uint8_t {
  Column,  // the cell under the mouse
  Row,
  Orientation,   // the current symbol's orientation
  Mirror,        // and whether it is mirrored
  Spare,         // written by nothing; keeps the panels after it where users know them
  MagLineStart,  // what the MagLine chose at its start
  MagLineEnd,    // and at its end
  Hint,          // what the current tool expects next
};

// The texts of the status bar's panels.
class StatusPanels {
 public:
  static constexpr int kCount = 8;
  void setPanelText(StatusPanel panel, std::string_view text) {
    std::string& shown = texts_[static_cast<std::size_t>(panel)];
    if (shown == text) return;
    shown = text;
    if (changedHook_) changedHook_();
  }
  // Called when a text changes (the document tells its watchers).
  void setChangedHook(std::function<void()> hook) { changedHook_ = std::move(hook); }
  std::string_view panelText(StatusPanel panel) const {
    return texts_[static_cast<std::size_t>(panel)];
  }

 private:
  std::array<std::string, kCount> texts_{"x:0", "y:0"};
  std::function<void()> changedHook_;
};

// Whether a canvas draws on the screen. The replay repaints the whole active area when it ends,
// so it draws into the grid only and leaves the screen to that repaint.
enum class ScreenUpdates : bool { Off = false, On = true };

// Where a drawing routine draws: the screen always, the grid with the write flag.
class Canvas {
 public:
  Canvas(Grid& grid, Screen& screen, CellMetrics metrics = {},
         ScreenUpdates updates = ScreenUpdates::On)
      : grid_(grid), writable_(&grid), screen_(screen), metrics_(metrics), updates_(updates) {}
  // A canvas that draws on the screen and never into the grid, whatever the write flag says:
  // previews read the grid, and only the document's change path writes it.
  static Canvas preview(const Grid& grid, Screen& screen, CellMetrics metrics) {
    return Canvas(grid, screen, metrics);
  }

  void put(int column, int row, std::uint8_t ch, Write write) {
    if (updates_ == ScreenUpdates::On) screen_.draw(column, row, ch);
    if (write == Write::Yes && writable_) writable_->set(column, row, ch);
  }
  // Calls draw(put) with a put(column, row, ch) that does what put(column, row, ch, write) does,
  // the screen and write tests made here once instead of for every cell of a line. Without
  // either, nothing is drawn and draw is not called.
  template <class Draw>
  void drawCells(Write write, Draw&& draw) {
    Screen& screen = screen_;
    const bool toScreen = updates_ == ScreenUpdates::On;
    const bool toGrid = write == Write::Yes && writable_;
    if (toScreen && toGrid) {
      Grid& grid = *writable_;
      draw([&screen, &grid](int column, int row, std::uint8_t ch) {
        screen.draw(column, row, ch);
        grid.set(column, row, ch);
      });
    } else if (toScreen) {
      draw([&screen](int column, int row, std::uint8_t ch) { screen.draw(column, row, ch); });
    } else if (toGrid) {
      Grid& grid = *writable_;
      draw([&grid](int column, int row, std::uint8_t ch) { grid.set(column, row, ch); });
    }
  }
  // Asks for the active area to be painted again (its grid lines after opaque characters).
  void touchActiveArea() {
    if (updates_ == ScreenUpdates::On)
      screen_.touchRange(0, 0, grid_.columns() - 1, grid_.rows() - 1);
  }

  // Shows grid cells on the screen after a change written to the grid alone.
  void showGrid(int x1, int y1, int x2, int y2) {
    if (updates_ == ScreenUpdates::On) screen_.repaintRange(grid_, x1, y1, x2, y2);
  }

  const Grid& grid() const { return grid_; }
  // The grid the canvas writes; none for a preview.
  Grid* writableGrid() { return writable_; }
  Screen& screen() { return screen_; }
  const CellMetrics& metrics() const { return metrics_; }

 private:
  Canvas(const Grid& grid, Screen& screen, CellMetrics metrics)
      : grid_(grid),
        writable_(nullptr),
        screen_(screen),
        metrics_(metrics),
        updates_(ScreenUpdates::On) {}

  const Grid& grid_;
  Grid* writable_;  // none for a preview canvas
  Screen& screen_;
  CellMetrics metrics_;
  ScreenUpdates updates_;
};

}  // namespace ombrex
