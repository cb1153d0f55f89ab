#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/cell.h"

namespace ombrex {

// A run of a text: its cells up to a blank or another command's cell.
struct TextRun {
  std::uint32_t owner = 0;
  int row = 0;
  int left = 0;
  int right = 0;
  std::string text;
};

// The visible runs of one text command on one row.
struct TextItem {
  std::vector<TextRun> runs;
  bool used = false;
  int row() const { return runs.front().row; }
  int left() const { return runs.front().left; }
  int right() const { return runs.back().right; }
  std::string rest() const {
    std::string out;
    for (std::size_t i = 1; i < runs.size(); ++i) {
      if (!out.empty()) out += ' ';
      out += runs[i].text;
    }
    return out;
  }
  std::string whole() const { return runs.size() > 1 ? runs[0].text + " " + rest() : runs[0].text; }
};

// The gap in cells between a row span and a rectangle (0 when they touch or overlap).
inline int gapTo(const CellRect& box, int row, int left, int right) {
  const int dx = std::max({0, box.left - right, left - box.right});
  const int dy = std::max({0, box.top - row, row - box.bottom});
  return std::max(dx, dy);
}

}  // namespace ombrex
