#include "textio/ascii_text.h"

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

std::string trimmedRowText(const Grid& grid, int row) {
  std::string text(static_cast<std::size_t>(grid.columns()), ' ');
  std::size_t length = 0;
  for (int c = 0; c < grid.columns(); ++c) {
    const std::uint8_t ch = grid.at(c, row);
    if (ch == 0 || ch == ' ') continue;
    text[c] = static_cast<char>(ch);
    length = static_cast<std::size_t>(c) + 1;
  }
  text.resize(length);
  return text;
}

std::string exportText(const Grid& grid) {
  return exportText(grid, ExportOptions{});
}

std::vector<std::string> clipboardLines(const Grid& grid) {
  std::vector<std::string> lines;
  std::size_t trailingBlank = 0;
  for (int r = 0; r < grid.rows(); ++r) {
    lines.push_back(trimmedRowText(grid, r));
    trailingBlank = lines.back().empty() ? trailingBlank + 1 : 0;
  }
  lines.resize(lines.size() - trailingBlank);
  lines.push_back(trailerLine());
  return lines;
}

}  // namespace ombrex
