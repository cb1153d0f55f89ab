#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/canvas.h"

namespace ombrex {

// Coordinates are cells as the commands carry them (0..255; other values are limited into that
// range). Cells beyond the 200 x 70 storage are never written.

// A frame of "-", "|", "." and "'" between two corner cells (needs two columns and two rows).
void DrawRectangle(Canvas& canvas, int x1, int y1, int x2, int y2, Write write);

// The end marks of a straight line, one per straight-line tool in the order of their buttons:
// none (0), 'o', '+' and '\''.
inline constexpr std::array<std::uint8_t, 4> kEndMarks{0, 'o', '+', '\''};

// A horizontal or vertical line; endMark one of `kEndMarks`.
void DrawStraightLine(Canvas& canvas, int x1, int y1, int x2, int y2, std::uint8_t endMark,
                      Write write);

// A line at any angle, characters chosen from the angle and the height at which it crosses
// each cell; uses the canvas's cell metrics. Not limited to the active size (but a vertical one
// is drawn as a straight line, which is). Marks the whole active area for repainting, so the
// surface draws the grid lines again.
void DrawDirectionLine(Canvas& canvas, int x1, int y1, int x2, int y2, Write write);

// One cell of a direction line.
struct DirectionCell {
  std::int16_t column;
  std::int16_t row;
  std::uint8_t ch;
  friend bool operator==(const DirectionCell&, const DirectionCell&) = default;
};
// The cells a direction line that is not vertical draws, in drawing order, from coordinates
// already limited to 0..255: as DrawDirectionLine draws them (from a pattern kept per dx, dy)
// and as a sweep over every pixel column finds them.
std::vector<DirectionCell> directionLineCells(int x1, int y1, int x2, int y2, CellMetrics metrics);
std::vector<DirectionCell> directionLineCellsBySweep(int x1, int y1, int x2, int y2,
                                                     CellMetrics metrics);

}  // namespace ombrex
