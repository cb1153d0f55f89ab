/*
 * Loads, parses, formats and saves the MagLine table, and matches its entries against a grid.
 * Loading picks the file named on the command line, or else the first "autoline.ini" in the data
 * folders, or else the path in the user folder. readMagLineTable tells a missing file from an
 * unreadable one, then hands the bytes to parseMagLineTable. That turns fixed 11-byte lines into
 * entries, and formatMagLineTable writes the same layout back for SaveAutoline. MatchMagLineEntry
 * compares one entry's matrix with the 3 x 3 cells around a grid cell.
 */
#include "lines/magline_table.h"

#include <algorithm>
#include <system_error>

#include "base/file_io.h"
#include "base/messages.h"
#include "base/windows1252.h"

namespace ombrex {
namespace {

constexpr std::string_view kMagLineTableFileName = "autoline.ini";
// Nine matrix bytes, the direction digit at index 9 and the start char at index 10.
constexpr std::size_t kEntryLineLength = 11;

std::filesystem::path magLineTablePath(const std::filesystem::path& folder) {
  return folder / std::string(kMagLineTableFileName);
}

std::string notADigitMessage(std::string_view fileName, std::size_t lineNumber, char found) {
  const std::string line = std::to_string(lineNumber);
  // The byte is converted from Windows-1252 so the message can show it as UTF-8 text.
  const std::string shown = windows1252ToUtf8(std::string_view(&found, 1));
  const std::string name(fileName);
  return bilingual(name + ", Zeile " + line + ": Startrichtung '" + shown +
                       "' ist keine gültige Ziffer. Die Tabelle bleibt leer.",
                   name + ", line " + line + ": start direction '" + shown +
                       "' is not a valid digit. The table stays empty.");
}

MagLineTableLoad readMagLineTable(const std::filesystem::path& file, std::string_view shownLocation,
                                  std::string_view shownName) {
  MagLineTableLoad result;
  // A link loop or an unreadable folder is not a missing file: the reader names what it is.
  std::error_code ec;
  // Only a clean "does not exist" with no error set counts as missing; any other case falls
  // through to readFile, which reports its own error.
  if (!std::filesystem::exists(file, ec) && !ec) {
    result.messages.push_back(
        missingFileMessage(shownLocation, {"Data for autoline not found..."}));
    return result;
  }
  FileRead read = readFile(file);
  if (!read.ok) {
    result.messages.push_back(read.error);
    return result;
  }
  return parseMagLineTable(read.bytes, shownName);
}

}  // namespace

MagLineTableLoad parseMagLineTable(std::string_view bytes, std::string_view fileName) {
  MagLineTableLoad result;
  result.loaded = true;
  MagLineTable& table = result.table;
  const std::vector<std::string> lines = splitLines(bytes);
  // Reading stops after 20 entries, so lines past the twentieth entry are never checked, and a bad
  // digit there cannot empty the table.
  for (std::size_t n = 0; n < lines.size() && table.count < kMaxMagLineEntries; ++n) {
    const std::string& line = lines[n];
    if (line.size() != kEntryLineLength) continue;
    const char direction = line[9];
    if (direction < '0' || direction > '9') {
      // Entries read before the bad line are dropped as well.
      result.table = MagLineTable{};
      // The line number counts every line, ignored ones included.
      result.messages.push_back(notADigitMessage(fileName, n + 1, direction));
      return result;
    }
    MagLineEntry& entry = table.entries[static_cast<std::size_t>(table.count)];
    std::copy_n(line.begin(), entry.matrix.size(), entry.matrix.begin());
    entry.startDirection = static_cast<std::int8_t>(direction - '0');
    entry.startChar = static_cast<std::uint8_t>(line[10]);
    ++table.count;
  }
  return result;
}

MagLineTableLoad LoadAutoline(const DataFolders& folders) {
  const std::optional<std::filesystem::path> file = folders.find(kMagLineTableFileName);
  // If no folder holds the file, the user-folder path is read anyway, which yields the
  // missing-file message.
  return readMagLineTable(file ? *file : magLineTablePath(folders.userFolder()),
                          folders.searchedText(), kMagLineTableFileName);
}

MagLineTableLoad loadMagLineTableFile(const std::filesystem::path& file) {
  return readMagLineTable(file, pathText(file), pathText(file));
}

std::string formatMagLineTable(const MagLineTable& table) {
  std::string out;
  const int count = std::clamp(table.count, 0, kMaxMagLineEntries);
  for (int i = 0; i < count; ++i) {
    const MagLineEntry& entry = table.entries[static_cast<std::size_t>(i)];
    out.append(entry.matrix.begin(), entry.matrix.end());
    // The direction is written as its decimal number, so 2 becomes the byte '2' that the parser
    // reads back.
    out += std::to_string(entry.startDirection);
    out += static_cast<char>(entry.startChar);
    out += "\r\n";
  }
  return out;
}

std::optional<std::string> SaveAutoline(const std::filesystem::path& folder,
                                        const MagLineTable& table) {
  return writeFileAtomically(magLineTablePath(folder), formatMagLineTable(table));
}

std::optional<MagLineMatch> MatchMagLineEntry(const Grid& grid, const MagLineTable& table,
                                              int direction, int x, int y, int index) {
  if (index < 0 || index >= kMaxMagLineEntries) return std::nullopt;
  // The 3 x 3 neighbourhood must lie inside the active area, so border cells never match.
  if (x <= 0 || y <= 0 || x >= grid.columns() - 1 || y >= grid.rows() - 1) return std::nullopt;
  const MagLineEntry& entry = table.entries[static_cast<std::size_t>(index)];
  // Any negative direction skips this check and accepts every entry.
  if (direction >= 0 && entry.startDirection != direction) return std::nullopt;
  for (int p = 0; p < 9; ++p) {
    const std::uint8_t pattern = entry.matrix[static_cast<std::size_t>(p)];
    if (pattern == 'x') continue;
    // p % 3 is the column and p / 3 the row, so p = 5 reads cell (x + 1, y).
    std::uint8_t cell = grid.at(x - 1 + p % 3, y - 1 + p / 3);
    // A never-written cell (0) counts as a space, so a space in the pattern matches it.
    if (cell == 0) cell = ' ';
    if (cell != pattern) return std::nullopt;
  }
  return MagLineMatch{entry.startDirection, entry.startChar};
}

MagLineTableLoad loadMagLineTable(const DataFolders& folders,
                                  const std::optional<std::filesystem::path>& named) {
  return named ? loadMagLineTableFile(*named) : LoadAutoline(folders);
}

}  // namespace ombrex
