#include "lines/straight_lines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lines/cell_coordinate.h"

namespace ombrex {
namespace {

constexpr std::uint8_t kGraveAccent = 96;
constexpr std::uint8_t kAcuteAccent = 180;

// Every rounding of the direction line is to the nearest integer with halves to even. Adding and
// taking away 1.5 x 2^52 leaves no fraction bits, so the sum rounds in the FPU's default mode,
// to nearest with halves to even, without a library call. Values here are far below 2^51.
int roundHalfEven(double value) {
  constexpr double kShift = 6755399441055744.0;
  return static_cast<int>((value + kShift) - kShift);
}

// The character for a cell the direction line crosses, from the average height at which it runs
// through the cell (0 at the top edge, 13 at the bottom) and the line's angle in degrees.
std::uint8_t directionCharacter(int average, int angle) {
  if (average >= 1 && average <= 4) {
    if (angle >= -64 && angle <= -21) return kGraveAccent;
    if (angle >= 21 && angle <= 64) return kAcuteAccent;
    return '\'';
  }
  if (average >= 5 && average <= 8) {
    if (angle <= -70) return '|';
    if (angle <= -35) return '\\';
    if (angle <= 34) return '-';
    if (angle <= 69) return '/';
    return '|';
  }
  if (average >= 9 && average <= 14) {
    if (angle >= -20 && angle <= 20) return '_';
    if (angle >= 21 && angle <= 64) return ',';
    return '.';
  }
  return ' ';
}

}  // namespace

void DrawRectangle(Canvas& canvas, int x1, int y1, int x2, int y2, Write write) {
  commandCoordinates(x1, y1, x2, y2);
  // Only the second corner is limited, and only to the active size itself, so a frame may reach
  // one column or row past the active area and the first corner anywhere up to 255. Canvas::put
  // skips cells beyond the 200 x 70 storage, so such a frame is cut there, never wrapped.
  x2 = std::min(x2, canvas.grid().columns());
  y2 = std::min(y2, canvas.grid().rows());
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x2 <= x1 || y2 <= y1) return;

  canvas.drawCells(write, [&](auto put) {
    for (int c = x1 + 1; c < x2; ++c) {
      put(c, y1, '-');
      put(c, y2, '-');
    }
    for (int r = y1 + 1; r < y2; ++r) {
      put(x1, r, '|');
      put(x2, r, '|');
    }
  });
  canvas.put(x1, y1, '.', write);
  canvas.put(x1, y2, '\'', write);
  canvas.put(x2, y2, '\'', write);
  canvas.put(x2, y1, '.', write);
}

void DrawStraightLine(Canvas& canvas, int x1, int y1, int x2, int y2, std::uint8_t endMark,
                      Write write) {
  const int lastRow = canvas.grid().rows() - 1;
  const int lastColumn = canvas.grid().columns() - 1;
  y1 = std::min(commandCoordinate(y1), lastRow);
  y2 = std::min(commandCoordinate(y2), lastRow);
  x1 = std::min(commandCoordinate(x1), lastColumn);
  x2 = std::min(commandCoordinate(x2), lastColumn);

  const int dx = x2 - x1;
  const int dy = y2 - y1;
  // Ties, a single cell included, are vertical.
  const bool vertical = std::abs(dy) >= std::abs(dx);
  const std::uint8_t run = vertical ? '|' : '-';
  canvas.drawCells(write, [&](auto put) {
    if (vertical) {
      for (int r = std::min(y1, y2) + 1; r < std::max(y1, y2); ++r) put(x1, r, run);
    } else {
      for (int c = std::min(x1, x2) + 1; c < std::max(x1, x2); ++c) put(c, y1, run);
    }
  });

  std::uint8_t first = endMark;
  std::uint8_t second = endMark;
  if (endMark == '\'' && vertical) {
    // The upper end is the full stop, the lower end the apostrophe.
    first = dy > 0 ? '.' : '\'';
    second = dy > 0 ? '\'' : '.';
  } else if (endMark == 0) {
    first = second = run;
  }
  canvas.put(x1, y1, first, write);
  canvas.put(x2, y2, second, write);
}

namespace {

// The pixel sweep: the line's pixel columns from its left end, each cell's character from the
// samples of the pixels that fall into it. `emit(column, row, ch)` gets the cells in drawing order.
// Needs x1 != x2.
template <class Emit>
void sweepDirectionLine(int x1, int y1, int x2, int y2, int cellWidth, int cellHeight, Emit emit) {
  const int px1 = x1 * cellWidth + cellWidth / 2;
  const int px2 = x2 * cellWidth + cellWidth / 2;
  const int py1 = y1 * cellHeight + cellHeight / 2;
  const int py2 = y2 * cellHeight + cellHeight / 2;
  // Positive when the line rises to the right on screen.
  const double slope = static_cast<double>(py1 - py2) / static_cast<double>(px2 - px1);
  const int angle = roundHalfEven(std::atan(slope) * 180.0 / std::numbers::pi);
  const bool steep = angle > 60 || angle < -60;

  int cellX = x2;
  int cellY = y2;
  int sum = 0;
  int count = 0;
  auto finishCell = [&] {
    if (count <= 4 && !steep) return;
    // No samples happens only for the starting cell (x2, y2) of a steep line.
    const int average =
        count > 0 ? roundHalfEven(static_cast<double>(sum) / count) : cellHeight / 2;
    emit(cellX, cellY, directionCharacter(average, angle));
  };

  // The sample of a pixel depends only on its height inside the cell.
  std::array<int, 256> sampleAt;  // entries 0 .. cellHeight - 1 are set below
  for (int h = 0; h < cellHeight; ++h) {
    sampleAt[h] = roundHalfEven(static_cast<double>(h) / cellHeight * 13.0);
  }
  // The pixel's cell and its height inside the cell are followed step by step instead of
  // dividing for every pixel; y never leaves the range between py1 and py2, so it stays >= 0.
  const int pxFirst = std::min(px1, px2);
  const int pxLast = std::max(px1, px2);
  int pixelCellX = pxFirst / cellWidth;
  int insideX = pxFirst % cellWidth;
  // The line's height at a pixel column is py1 - (py1 - py2) (px - px1) / (px2 - px1), a
  // fraction num / den. It is carried exactly, as quotient and remainder that each pixel
  // column advances by a constant, and rounded to the nearest row with halves to even:
  // exact arithmetic, so no half case depends on floating-point error.
  long long den = px2 - px1;
  long long num =
      static_cast<long long>(py1) * den - static_cast<long long>(py1 - py2) * (pxFirst - px1);
  long long step = -static_cast<long long>(py1 - py2);
  if (den < 0) {
    den = -den;
    num = -num;
    step = -step;
  }
  auto floorDiv = [](long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
  };
  long long quotient = floorDiv(num, den);
  long long remainder = num - quotient * den;
  const long long stepQuotient = floorDiv(step, den);
  const long long stepRemainder = step - stepQuotient * den;
  auto rounded = [&] {
    const long long twice = 2 * remainder;
    if (twice > den || (twice == den && (quotient & 1) != 0)) return static_cast<int>(quotient + 1);
    return static_cast<int>(quotient);
  };
  int previousY = rounded();
  int pixelCellY = previousY / cellHeight;
  int insideY = previousY % cellHeight;
  for (int px = pxFirst; px <= pxLast; ++px) {
    const int y = rounded();
    quotient += stepQuotient;
    remainder += stepRemainder;
    if (remainder >= den) {
      remainder -= den;
      ++quotient;
    }
    insideY += y - previousY;
    previousY = y;
    while (insideY >= cellHeight) {
      insideY -= cellHeight;
      ++pixelCellY;
    }
    while (insideY < 0) {
      insideY += cellHeight;
      --pixelCellY;
    }
    if (pixelCellX != cellX || pixelCellY != cellY) {
      finishCell();
      cellX = pixelCellX;
      cellY = pixelCellY;
      sum = 0;
      count = 0;
    }
    sum += sampleAt[insideY];
    ++count;
    if (++insideX == cellWidth) {
      insideX = 0;
      ++pixelCellX;
    }
  }
  // The cell the sweep ends in is never drawn.
}

// Moving a line by whole cells moves its pixels by whole cells, so its pattern depends only on
// (dx, dy) and the metrics, with one exception: the rounding of an exact half goes to the even
// pixel row, and moving by an odd number of pixel rows flips which one that is. So with an odd
// cell height the parity of the first row is part of the key.
class DirectionPatterns {
 public:
  const std::vector<DirectionCell>& pattern(int dx, int dy, int y1, CellMetrics metrics) {
    if (metrics.width != metrics_.width || metrics.height != metrics_.height) {
      patterns_.clear();
      cells_ = 0;
      metrics_ = metrics;
    }
    const int parity = metrics.height % 2 != 0 ? y1 % 2 : 0;
    const std::uint32_t key =
        static_cast<std::uint32_t>(((dx + 255) << 10) | ((dy + 255) << 1) | parity);
    if (auto found = patterns_.find(key); found != patterns_.end()) return found->second;
    // A cache that only grows would hold every line a long session drew; start afresh instead.
    if (cells_ > kMaxCells) {
      patterns_.clear();
      cells_ = 0;
    }
    const int x1 = dx < 0 ? -dx : 0;
    int y1Base = dy < 0 ? -dy : 0;
    if (y1Base % 2 != parity && metrics.height % 2 != 0) ++y1Base;
    std::vector<DirectionCell> cells;
    sweepDirectionLine(x1, y1Base, x1 + dx, y1Base + dy, metrics.width, metrics.height,
                       [&](int column, int row, std::uint8_t ch) {
                         cells.push_back({static_cast<std::int16_t>(column - x1),
                                          static_cast<std::int16_t>(row - y1Base), ch});
                       });
    cells_ += cells.size();
    return patterns_.emplace(key, std::move(cells)).first->second;
  }

 private:
  static constexpr std::size_t kMaxCells = 1 << 18;
  CellMetrics metrics_{0, 0};
  std::unordered_map<std::uint32_t, std::vector<DirectionCell>> patterns_;
  std::size_t cells_ = 0;
};

CellMetrics clampedMetrics(CellMetrics metrics) {
  return {std::clamp(metrics.width, 1, 255), std::clamp(metrics.height, 1, 255)};
}

}  // namespace

std::vector<DirectionCell> directionLineCellsBySweep(int x1, int y1, int x2, int y2,
                                                     CellMetrics metrics) {
  metrics = clampedMetrics(metrics);
  std::vector<DirectionCell> cells;
  if (x1 == x2) return cells;
  sweepDirectionLine(
      x1, y1, x2, y2, metrics.width, metrics.height, [&](int column, int row, std::uint8_t ch) {
        cells.push_back({static_cast<std::int16_t>(column), static_cast<std::int16_t>(row), ch});
      });
  return cells;
}

// Each thread draws with its own cache, so the headless commands and tests need no lock.
const std::vector<DirectionCell>& directionPattern(int dx, int dy, int y1, CellMetrics metrics) {
  thread_local DirectionPatterns patterns;
  return patterns.pattern(dx, dy, y1, clampedMetrics(metrics));
}

std::vector<DirectionCell> directionLineCells(int x1, int y1, int x2, int y2, CellMetrics metrics) {
  std::vector<DirectionCell> cells;
  if (x1 == x2) return cells;
  for (const DirectionCell& cell : directionPattern(x2 - x1, y2 - y1, y1, metrics)) {
    cells.push_back({static_cast<std::int16_t>(x1 + cell.column),
                     static_cast<std::int16_t>(y1 + cell.row), cell.ch});
  }
  return cells;
}

void DrawDirectionLine(Canvas& canvas, int x1, int y1, int x2, int y2, Write write) {
  // Not limited to the active size: a line may run past it, and Canvas::put skips the cells
  // beyond the 200 x 70 storage.
  commandCoordinates(x1, y1, x2, y2);
  if (x1 == x2) {
    DrawStraightLine(canvas, x1, y1, x2, y2, 0, write);
  } else {
    const auto& pattern = directionPattern(x2 - x1, y2 - y1, y1, canvas.metrics());
    canvas.drawCells(write, [&](auto put) {
      for (const DirectionCell& cell : pattern) put(x1 + cell.column, y1 + cell.row, cell.ch);
    });
  }

  // The opaque characters cover the grid lines; the surface draws them again over every cell it
  // repaints, so marking the whole active area brings them back.
  canvas.touchActiveArea();
}

}  // namespace ombrex
