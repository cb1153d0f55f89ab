#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/grid.h"

namespace ombrex {

// One line of a printout: its text and the top left corner, in printer pixels.
struct PrintLine {
  int x = 0;
  int y = 0;
  std::string text;
};

// The page: the header line (cut to 255 characters) at (200, 50), then every active row,
// trimmed, at (200, 100 + r x (h + 10)), h the print font's height in printer pixels. Blank rows
// print nothing but keep their place.
std::vector<PrintLine> printLayout(const Grid& grid, std::string_view header, int fontHeight);

}  // namespace ombrex
