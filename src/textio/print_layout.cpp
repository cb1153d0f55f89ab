/*
 * Places a header, then each non-empty trimmed grid row at a y that depends only on its index, so
 * blank rows leave gaps.
 */
#include "textio/print_layout.h"

#include <cstdlib>

#include "textio/ascii_text.h"

namespace ombrex {

std::vector<PrintLine> printLayout(const Grid& grid, std::string_view header, int fontHeight) {
  std::vector<PrintLine> lines;
  lines.push_back({200, 50, std::string(header.substr(0, 255))});
  // A negative font height, e.g. -40, spaces rows like 40: step 50.
  const int step = std::abs(fontHeight) + 10;
  for (int r = 0; r < grid.rows(); ++r) {
    std::string text = trimmedRowText(grid, r);
    if (!text.empty()) lines.push_back({200, 100 + r * step, std::move(text)});
  }
  return lines;
}

}  // namespace ombrex
