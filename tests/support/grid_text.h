#pragma once

#include <string>

#include "base/grid.h"

namespace ombrex::testing_support {

// Rows y1..y2 of columns x1..x2 as text, an empty cell shown as '.', rows joined by '\n'.
// Pictures in tests use '.' for "empty" unless they say otherwise.
inline std::string gridText(const Grid& grid, int x1, int y1, int x2, int y2,
                            char empty = '.') {
  std::string text;
  for (int r = y1; r <= y2; ++r) {
    if (r > y1) text += '\n';
    for (int c = x1; c <= x2; ++c) {
      const std::uint8_t ch = grid.at(c, r);
      text += ch == 0 ? empty : static_cast<char>(ch);
    }
  }
  return text;
}

}  // namespace ombrex::testing_support
