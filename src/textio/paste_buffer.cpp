#include "textio/paste_buffer.h"

#include <algorithm>

#include "base/file_io.h"
#include "base/windows1252.h"
#include "lines/cell_coordinate.h"
#include "textio/text_commands.h"

namespace ombrex {
namespace {

// Replaces the control bytes of one line of cells: a tab by blanks up to the next multiple of
// 8 columns, any other by "?". Returns how many became "?".
std::size_t replaceControlBytes(std::string& line) {
  auto control = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  };
  if (std::none_of(line.begin(), line.end(), control)) return 0;
  std::size_t replaced = 0;
  std::string out;
  out.reserve(line.size());
  for (const char c : line) {
    if (c == '\t') {
      out.append(8 - out.size() % 8, ' ');
    } else if (control(c)) {
      out += '?';
      ++replaced;
    } else {
      out += c;
    }
  }
  line = std::move(out);
  return replaced;
}

// Splits a text file that arrives in pieces into the lines a file load keeps, each cut at
// kMaxFilePasteLineBytes, and tells its encoding from all of it.
class PasteFileLines {
 public:
  void add(std::string_view piece) {
    if (first_) {
      first_ = false;
      constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
      if (piece.starts_with(kByteOrderMark)) piece.remove_prefix(kByteOrderMark.size());
    }
    utf8_.add(piece);
    for (std::size_t i = 0; i < piece.size() && lines_.size() < kMaxFilePasteLines; ++i) {
      const char c = piece[i];
      const bool lineFeedOfCrLf = c == '\n' && afterCr_;
      afterCr_ = c == '\r';
      if (lineFeedOfCrLf) continue;
      if (c == '\r' || c == '\n') {
        lines_.push_back(std::move(line_));
        line_.clear();
        open_ = false;
        continue;
      }
      open_ = true;
      if (line_.size() < kMaxFilePasteLineBytes) {
        line_ += c;
      } else {
        cut_ = true;
      }
    }
  }

  PasteText finish() {
    if (open_ && lines_.size() < kMaxFilePasteLines) lines_.push_back(std::move(line_));
    PasteText text;
    const bool utf8 = utf8_.valid();
    for (std::string& line : lines_) {
      if (utf8) {
        // A line cut inside a character loses that character, far right of any drawing.
        if (cut_ && line.size() == kMaxFilePasteLineBytes) {
          while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80)
            line.pop_back();
          if (!line.empty() && static_cast<unsigned char>(line.back()) >= 0xC0) line.pop_back();
        }
        IncomingCells in = utf8ToCells(line);
        line = std::move(in.cells);
        text.withoutCell += in.withoutCell;
      }
      text.replacedControlBytes += replaceControlBytes(line);
    }
    text.lines = std::move(lines_);
    return text;
  }

 private:
  PasteBuffer lines_;
  std::string line_;
  Utf8Check utf8_;
  bool first_ = true;
  bool afterCr_ = false;
  bool open_ = false;  // bytes came after the last line end
  bool cut_ = false;
};

}  // namespace

PasteText pasteBufferFromClipboard(std::string_view utf8) {
  PasteText paste;
  paste.lines = splitLines(utf8);
  for (std::string& line : paste.lines) {
    IncomingCells in = utf8ToCells(line);
    line = std::move(in.cells);
    paste.withoutCell += in.withoutCell;
    paste.replacedControlBytes += replaceControlBytes(line);
  }
  return paste;
}

PasteText pasteBufferFromFile(std::string_view bytes) {
  // Linux editors write UTF-8: a file that is valid UTF-8 becomes cells (a character without a
  // cell becomes "?"), anything else is read as Windows-1252 bytes, as the clipboard is.
  PasteFileLines lines;
  lines.add(bytes);
  return lines.finish();
}

PasteFileRead readPasteFile(const std::filesystem::path& path) {
  PasteFileRead result;
  InputFile in(path);
  if (in.ok() && in.size() && *in.size() > kMaxFileBytes) in.setTooLarge(kMaxFileBytes);
  PasteFileLines lines;
  std::uintmax_t total = 0;
  while (in.ok()) {
    char chunk[1 << 16];
    const std::ptrdiff_t n = in.read(chunk, sizeof chunk);
    if (n <= 0) break;
    total += static_cast<std::uintmax_t>(n);
    if (total > kMaxFileBytes) in.setTooLarge(kMaxFileBytes);
    lines.add(std::string_view(chunk, static_cast<std::size_t>(n)));
  }
  if (!in.ok()) {
    result.error = in.error();
    return result;
  }
  result.ok = true;
  result.text = lines.finish();
  return result;
}

std::string replacedControlBytesNote(std::size_t count) {
  const std::string n = std::to_string(count);
  return n + " Steuerzeichen durch \"?\" ersetzt / " + n + " control character" +
         (count == 1 ? "" : "s") + " replaced by \"?\"";
}

std::string pasteNote(const PasteText& text) {
  const std::size_t cells = text.withoutCell;
  const std::size_t controls = text.replacedControlBytes;
  if (cells == 0) return controls == 0 ? std::string() : replacedControlBytesNote(controls);
  const std::string n = std::to_string(cells);
  const std::string m = std::to_string(controls);
  std::string german = n + " Zeichen ohne Zelle";
  std::string english = n + " character" + (cells == 1 ? "" : "s") + " without a cell";
  if (controls > 0) {
    german += " und " + m + " Steuerzeichen";
    english += " and " + m + " control character" + (controls == 1 ? "" : "s");
  }
  return german + " durch \"?\" ersetzt / " + english + " replaced by \"?\"";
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
  return document.append(pasteCommands(buffer, x, y), step);
}

}  // namespace ombrex
