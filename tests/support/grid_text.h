#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/grid.h"
#include "base/screen.h"

namespace ombrex::testing_support {

// Rows y1..y2 of columns x1..x2 of the characters `at(column, row)` gives, an empty cell shown
// as `empty`.
template <class At>
std::vector<std::string> cellRows(At&& at, int x1, int y1, int x2, int y2, char empty) {
  std::vector<std::string> rows;
  for (int r = y1; r <= y2; ++r) {
    std::string row;
    for (int c = x1; c <= x2; ++c) {
      const std::uint8_t ch = at(c, r);
      row += ch == 0 ? empty : static_cast<char>(ch);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

inline std::string joinRows(const std::vector<std::string>& rows) {
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) text += '\n';
    text += rows[i];
  }
  return text;
}

inline std::vector<std::string> gridRows(const Grid& grid, int x1, int y1, int x2, int y2,
                                         char empty = ' ') {
  return cellRows([&grid](int c, int r) { return grid.at(c, r); }, x1, y1, x2, y2, empty);
}

inline std::vector<std::string> screenRows(const Screen& screen, int x1, int y1, int x2, int y2,
                                           char empty = ' ') {
  return cellRows([&screen](int c, int r) { return screen.cell(c, r).ch; }, x1, y1, x2, y2, empty);
}

// The same rows as one picture, joined by '\n'. Pictures in tests use '.' for "empty" unless
// they say otherwise.
inline std::string gridText(const Grid& grid, int x1, int y1, int x2, int y2, char empty = '.') {
  return joinRows(gridRows(grid, x1, y1, x2, y2, empty));
}

inline std::string screenText(const Screen& screen, int x1, int y1, int x2, int y2) {
  return joinRows(screenRows(screen, x1, y1, x2, y2, '.'));
}

}  // namespace ombrex::testing_support
