#include "textio/export_options.h"

#include <algorithm>

#include "base/messages.h"
#include "base/windows1252.h"
#include "textio/ascii_text.h"

namespace ombrex {
namespace {

// A zero byte is an unwritten cell; counting it with spaces keeps such cells out of the cropped
// area.
bool blank(std::uint8_t ch) {
  return ch == 0 || ch == ' ';
}

// A Markdown fence must be longer than any run of backticks inside, or that run closes it.
std::string markdownFence(const std::vector<std::string>& lines) {
  std::size_t longest = 0;
  for (const auto& line : lines) {
    std::size_t run = 0;
    for (const char c : line) {
      // The run restarts at every other character, so "a``b```" gives a longest run of 3 and the
      // fence "````"; text without backticks gets three.
      run = c == '`' ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return std::string(std::max<std::size_t>(3, longest + 1), '`');
}

std::string rightTrimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Every line gets the prefix; an empty line gets it without its trailing blanks, so no line of
// the result ends in a space.
std::vector<std::string> prefixed(const std::vector<std::string>& lines, std::string_view prefix) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (const auto& line : lines) {
    // With prefix "// " an empty line becomes "//".
    out.push_back(line.empty() ? rightTrimmed(std::string(prefix)) : std::string(prefix) + line);
  }
  return out;
}

std::vector<std::string> wrapped(std::vector<std::string> lines, const ExportOptions& options) {
  switch (options.wrap) {
    case ExportWrap::None:
      return lines;
    case ExportWrap::Markdown: {
      const std::string fence = markdownFence(lines);
      lines.insert(lines.begin(), fence);
      lines.push_back(fence);
      return lines;
    }
    case ExportWrap::CommentPrefix:
      return prefixed(lines, options.commentPrefix);
    // This wrap uses its own " * " prefix and ignores options.commentPrefix.
    case ExportWrap::CComment: {
      std::vector<std::string> out = prefixed(lines, " * ");
      out.insert(out.begin(), "/*");
      out.push_back(" */");
      return out;
    }
  }
  return lines;
}

bool unicode(const ExportOptions& options) {
  return options.charset == CharacterSet::UnicodeLines;
}

// The rows of the export and its trailer, before any wrap: Windows-1252 bytes, or UTF-8 in the
// Unicode lines character set.
std::vector<std::string> contentLines(const Grid& grid, const ExportOptions& options,
                                      const CellLook& look) {
  std::vector<std::string> lines = exportRows(grid, options.crop);
  if (unicode(options)) {
    const CellArea area = exportArea(grid, options.crop);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Row i of the export is grid row area.top + i and starts at column area.left, so the look
      // is asked about the real cell.
      lines[i] = lookRow(lines[i], area.left, area.top + static_cast<int>(i), look);
    }
  }
  // The trailer is added before wrapping so it lands inside the fence or comment, and it is never
  // passed through lookRow.
  if (options.trailer) lines.push_back(trailerLine());
  return lines;
}

}  // namespace

CellArea exportArea(const Grid& grid, ExportCrop crop) {
  if (crop == ExportCrop::ActiveArea) return {0, 0, grid.columns(), grid.rows()};
  // Starting the minima past the grid and the maxima at -1 lets the first non-blank cell set all
  // four; right stays -1 when there is none.
  int left = grid.columns(), right = -1, top = grid.rows(), bottom = -1;
  for (int c = 0; c < grid.columns(); ++c) {
    for (int r = 0; r < grid.rows(); ++r) {
      if (blank(grid.at(c, r))) continue;
      left = std::min(left, c);
      right = std::max(right, c);
      top = std::min(top, r);
      bottom = std::max(bottom, r);
    }
  }
  // A drawing with no character yields zero rows, so exportRows returns nothing. Cells at (4,2)
  // and (6,5) give {4, 2, 3, 4}.
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

std::vector<std::string> exportRows(const Grid& grid, ExportCrop crop) {
  const CellArea area = exportArea(grid, crop);
  std::vector<std::string> rows;
  rows.reserve(static_cast<std::size_t>(area.rows));
  for (int r = area.top; r < area.top + area.rows; ++r) {
    std::string text = trimmedRowText(grid, r);
    // Cells left of the area are blank in every row, so only spaces are cut.
    text.erase(0, std::min(text.size(), static_cast<std::size_t>(area.left)));
    rows.push_back(std::move(text));
  }
  return rows;
}

std::string exportText(const Grid& grid, const ExportOptions& options, const CellLook& look) {
  const std::string_view end = options.lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
  ExportOptions shaped = options;
  // In the Unicode lines set the rows are already UTF-8 and encodeText is skipped, so the prefix
  // is converted here to match them.
  if (unicode(options)) shaped.commentPrefix = windows1252ToUtf8(options.commentPrefix);
  std::string bytes;
  for (const auto& line : wrapped(contentLines(grid, options, look), shaped)) {
    bytes += line;
    bytes += end;
  }
  // Unicode lines are UTF-8 already.
  return unicode(options) ? bytes : encodeText(bytes, options.encoding);
}

std::string lookRow(std::string_view rowBytes, int left, int row, const CellLook& look) {
  std::string out;
  out.reserve(rowBytes.size());
  for (std::size_t i = 0; i < rowBytes.size(); ++i) {
    appendUtf8(out,
               look.at(left + static_cast<int>(i), row, static_cast<std::uint8_t>(rowBytes[i])));
  }
  return out;
}

std::optional<std::string> exportWarning(const Grid& grid, const ExportOptions& options) {
  if (options.wrap != ExportWrap::CComment) return std::nullopt;
  for (const auto& line : contentLines(grid, options, {})) {
    if (line.find("*/") != std::string::npos) {
      return bilingual(messages::kCommentEndsEarly);
    }
  }
  return std::nullopt;
}

std::string encodeText(std::string_view bytes, TextEncoding encoding) {
  // Windows1252 returns the bytes unchanged.
  return encoding == TextEncoding::Utf8 ? windows1252ToUtf8(bytes) : std::string(bytes);
}

}  // namespace ombrex
