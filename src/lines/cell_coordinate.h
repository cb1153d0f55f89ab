#pragma once

#include <algorithm>

namespace ombrex {

// The largest cell coordinate a command can carry: coordinates travel as bytes.
inline constexpr int kMaxCellCoordinate = 255;

// The line routines take cells as the commands carry them. A value outside 0..255 cannot come
// from a command; limiting it here keeps every loop and every pixel computation short.
constexpr int commandCoordinate(int value) {
  return std::clamp(value, 0, kMaxCellCoordinate);
}
// Both ends of a line limited so.
constexpr void commandCoordinates(int& x1, int& y1, int& x2, int& y2) {
  x1 = commandCoordinate(x1);
  y1 = commandCoordinate(y1);
  x2 = commandCoordinate(x2);
  y2 = commandCoordinate(y2);
}

}  // namespace ombrex
