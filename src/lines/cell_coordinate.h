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

}  // namespace ombrex
