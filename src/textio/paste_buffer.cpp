#include "textio/paste_buffer.h"

#include <algorithm>

#include "base/file_io.h"
#include "base/windows1252.h"
#include "lines/cell_coordinate.h"
#include "textio/text_commands.h"

namespace ombrex {
PasteBuffer pasteBufferFromClipboard(std::string_view text) {
  return splitLines(text);
}

PasteBuffer pasteBufferFromFile(std::string_view bytes) {
  // Linux editors write UTF-8: a file that is valid UTF-8 becomes cells (a character without a
  // cell becomes "?"), anything else is read as Windows-1252 bytes, as the clipboard is.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  PasteBuffer lines = splitLines(utf8ToWindows1252(bytes));
  if (lines.size() > kMaxFilePasteLines) lines.resize(kMaxFilePasteLines);
  return lines;
}

PasteBuffer copyGridRectangle(const Grid& grid, int left, int top, int right, int bottom) {
  left = commandCoordinate(left);
  right = commandCoordinate(right);
  top = commandCoordinate(top);
  bottom = commandCoordinate(bottom);
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  PasteBuffer lines;
  for (int row = top; row <= bottom; ++row) {
    std::string line;
    for (int column = left; column <= right; ++column) {
      const std::uint8_t ch = grid.at(column, row);
      line += static_cast<char>(ch == 0 ? ' ' : ch);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> pasteCommands(const PasteBuffer& buffer, int x, int y) {
  // A command carries its row and column as numbers up to 255, so lines are recorded only up to
  // that row; textCommands keeps each run to what the replay can read.
  std::vector<std::string> commands;
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    const int row = y + static_cast<int>(i);
    if (row > kMaxCellCoordinate) break;
    const std::string& line = buffer[i];
    // One command per run of non-blanks: a space of the block leaves the cell beneath as it is,
    // on the drop and on every replay.
    std::size_t j = 0;
    while (j < line.size()) {
      if (line[j] == ' ') {
        ++j;
        continue;
      }
      const std::size_t end = std::min(line.find(' ', j), line.size());
      const int column = x + static_cast<int>(j);
      if (column >= kGridColumns) break;
      for (std::string& command :
           textCommands(std::string_view(line).substr(j, end - j), column, row)) {
        commands.push_back(std::move(command));
      }
      j = end;
    }
  }
  return commands;
}

ReplayResult dropPasteBuffer(Document& document, const PasteBuffer& buffer, int x, int y,
                             Step step) {
  return appendCommands(document, pasteCommands(buffer, x, y), step);
}

}  // namespace ombrex
