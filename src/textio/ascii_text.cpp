/*
 * Turns grid rows into text lines for export and clipboard copies. The row helper trims each line
 * at its last non-blank cell. The line builder then drops trailing blank rows and appends the
 * trailer line. A region is first clipped to the grid.
 */
#include "textio/ascii_text.h"

#include <algorithm>

#include "base/version.h"
#include "textio/export_options.h"

namespace ombrex {

std::string trailerLine() {
  std::string line = "(created by ";
  line += kDatedName;
  line += " ";
  line += kWebAddress;
  line += ")";
  return line;
}

namespace {

// Columns left..right of a row as text, trimmed as trimmedRowText says.
std::string trimmedRowText(const Grid& grid, int row, int left, int right) {
  // Interior empty cells keep the preset spaces. Any right < left gives an empty string.
  std::string text(static_cast<std::size_t>(std::max(right - left + 1, 0)), ' ');
  std::size_t length = 0;
  for (int c = left; c <= right; ++c) {
    const std::uint8_t ch = grid.at(c, row);
    if (ch == 0 || ch == ' ') continue;
    text[static_cast<std::size_t>(c - left)] = static_cast<char>(ch);
    // length marks the column after the last non-blank cell; cutting there drops trailing spaces
    // and NUL cells.
    length = static_cast<std::size_t>(c - left) + 1;
  }
  text.resize(length);
  return text;
}

std::vector<std::string> linesWithTrailer(const Grid& grid, int left, int top, int right,
                                          int bottom) {
  std::vector<std::string> lines;
  std::size_t trailingBlank = 0;
  for (int r = top; r <= bottom; ++r) {
    lines.push_back(trimmedRowText(grid, r, left, right));
    // The count resets at each non-blank row, so only the final run of blank rows is removed. With
    // no rows at all, only the trailer remains.
    trailingBlank = lines.back().empty() ? trailingBlank + 1 : 0;
  }
  lines.resize(lines.size() - trailingBlank);
  lines.push_back(trailerLine());
  return lines;
}

}  // namespace

std::string trimmedRowText(const Grid& grid, int row) {
  return trimmedRowText(grid, row, 0, grid.columns() - 1);
}

std::string exportText(const Grid& grid) {
  return exportText(grid, ExportOptions{});
}

std::vector<std::string> clipboardLines(const Grid& grid) {
  return linesWithTrailer(grid, 0, 0, grid.columns() - 1, grid.rows() - 1);
}

std::vector<std::string> clipboardLines(const Grid& grid, const CellRect& region) {
  return linesWithTrailer(grid, std::max(region.left, 0), std::max(region.top, 0),
                          std::min(region.right, grid.columns() - 1),
                          std::min(region.bottom, grid.rows() - 1));
}

}  // namespace ombrex
