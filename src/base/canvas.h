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

// The texts of the status bar's eight panels, counted from 0.
class StatusPanels {
 public:
  static constexpr int kCount = 8;
  void setPanelText(int panel, std::string_view text) {
    if (panel < 0 || panel >= kCount || texts_[panel] == text) return;
    texts_[panel] = text;
    if (changedHook_) changedHook_();
  }
  // Called when a text changes: the window schedules showing it.
  void setChangedHook(std::function<void()> hook) { changedHook_ = std::move(hook); }
  std::string_view panelText(int panel) const {
    return panel >= 0 && panel < kCount ? std::string_view(texts_[panel]) : std::string_view();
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
      : grid_(grid), screen_(screen), metrics_(metrics), updates_(updates) {}

  void put(int column, int row, std::uint8_t ch, Write write) {
    if (updates_ == ScreenUpdates::On) screen_.draw(column, row, ch);
    if (write == Write::Yes) grid_.set(column, row, ch);
  }
  // Calls draw(put) with a put(column, row, ch) that does what put(column, row, ch, write) does,
  // the screen and write tests made here once instead of for every cell of a line. Without
  // either, nothing is drawn and draw is not called.
  template <class Draw>
  void drawCells(Write write, Draw&& draw) {
    Screen& screen = screen_;
    Grid& grid = grid_;
    const bool toScreen = updates_ == ScreenUpdates::On;
    if (toScreen && write == Write::Yes) {
      draw([&screen, &grid](int column, int row, std::uint8_t ch) {
        screen.draw(column, row, ch);
        grid.set(column, row, ch);
      });
    } else if (toScreen) {
      draw([&screen](int column, int row, std::uint8_t ch) { screen.draw(column, row, ch); });
    } else if (write == Write::Yes) {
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

  Grid& grid() { return grid_; }
  const Grid& grid() const { return grid_; }
  Screen& screen() { return screen_; }
  const CellMetrics& metrics() const { return metrics_; }

 private:
  Grid& grid_;
  Screen& screen_;
  CellMetrics metrics_;
  ScreenUpdates updates_;
};

}  // namespace ombrex
