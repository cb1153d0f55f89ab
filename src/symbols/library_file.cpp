#include "symbols/library_file.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include "base/file_io.h"
#include "base/messages.h"

namespace ombrex {
namespace {

// The ">" that ends a symbol's name stands within the first 30 characters of its header line.
constexpr std::size_t kHeaderNameWindow = 30;
constexpr std::size_t kMaxNameLength = 28;
// x, y, a separator, mx, my: two characters per number.
constexpr std::size_t kSuffixLength = 9;
constexpr int kOrientations = 4;

bool startsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

// A pick-point number in its two characters: a sign and a digit as the symbol editor writes it,
// or two digits, the way a decimal conversion reads them.
std::optional<int> readNumber(std::string_view two) {
  std::size_t i = 0;
  bool negative = false;
  if (two[0] == '+' || two[0] == '-') {
    negative = two[0] == '-';
    i = 1;
  }
  int value = 0;
  for (; i < two.size(); ++i) {
    if (two[i] < '0' || two[i] > '9') return std::nullopt;
    value = value * 10 + (two[i] - '0');
  }
  return negative ? -value : value;
}

enum class SuffixState { Absent, Valid, NotANumber };

struct Suffix {
  SuffixState state = SuffixState::Absent;
  PickPoint point;
};

// The pick-point suffix after the ">" at `gt`. It is there only when the line ends exactly nine
// characters after that ">"; the separator in the middle is not read.
Suffix readSuffix(std::string_view line, std::size_t gt) {
  if (line.size() != gt + 1 + kSuffixLength) return {};
  const std::string_view text = line.substr(gt + 1);
  const auto x = readNumber(text.substr(0, 2));
  const auto y = readNumber(text.substr(2, 2));
  const auto mx = readNumber(text.substr(5, 2));
  const auto my = readNumber(text.substr(7, 2));
  if (!x || !y || !mx || !my) return {SuffixState::NotANumber, {}};
  return {SuffixState::Valid,
          {static_cast<std::int8_t>(*x), static_cast<std::int8_t>(*y),
           static_cast<std::int8_t>(*mx), static_cast<std::int8_t>(*my)}};
}

std::string stopMessage(int lineNumber, const std::string& german, const std::string& english) {
  const std::string line = std::to_string(lineNumber);
  return bilingual("Symboldatei, Zeile " + line + ": " + german + " Laden abgebrochen.",
                   "Symbol file, line " + line + ": " + english + " Loading stopped.");
}

std::string tooManySymbolsMessage(int lineNumber) {
  return stopMessage(lineNumber, "mehr als 60 Symbole.", "more than 60 symbols.");
}

std::string tooManyOrientationsMessage(int lineNumber, int symbol) {
  const std::string s = std::to_string(symbol);
  return stopMessage(lineNumber, "Symbol " + s + " hat mehr als 4 Ausrichtungen.",
                     "symbol " + s + " has more than 4 orientations.");
}

std::string tooManyRowsMessage(int lineNumber, int symbol, int orientation) {
  const std::string s = std::to_string(symbol);
  const std::string o = std::to_string(orientation);
  return stopMessage(lineNumber,
                     "Ausrichtung " + o + " von Symbol " + s + " hat mehr als 6 Zeilen.",
                     "orientation " + o + " of symbol " + s + " has more than 6 rows.");
}

std::string badPickPointMessage(int lineNumber) {
  return stopMessage(lineNumber, "PickPoint ist keine gültige Zahl.",
                     "PickPoint is not a valid number.");
}

// Reads one entry after its header line, from lines[next] up to and including its "</>" line
// (or the end of the file). Returns false after an error that stops the loading.
bool readEntryBody(const std::vector<std::string>& lines, std::size_t& next, Symbol& symbol,
                   int symbolNumber, std::vector<std::string>& messages) {
  int orientation = 1;
  int row = 0;
  while (next < lines.size()) {
    const std::string_view line = lines[next];
    const int lineNumber = static_cast<int>(next) + 1;
    ++next;
    if (startsWith(line, "</>")) return true;
    if (startsWith(line, "<R>")) {
      if (orientation == kOrientations) {
        messages.push_back(tooManyOrientationsMessage(lineNumber, symbolNumber));
        return false;
      }
      ++orientation;
      row = 0;
      if (!symbol.hasPickPoints) continue;
      const Suffix suffix = readSuffix(line, 2);
      if (suffix.state == SuffixState::NotANumber) {
        messages.push_back(badPickPointMessage(lineNumber));
        return false;
      }
      if (suffix.state == SuffixState::Absent) {
        messages.push_back("can't find PickPoint for orientation " + std::to_string(orientation));
      } else {
        symbol.pickPoints[orientation - 1] = suffix.point;
      }
      continue;
    }
    if (row >= kBlockRows) {
      // An empty line past the last row holds nothing that could be lost, so a stray blank
      // line does not make the library unusable; a line with cells does.
      if (line.empty()) continue;
      messages.push_back(tooManyRowsMessage(lineNumber, symbolNumber, orientation));
      return false;
    }
    SymbolBlock& block = symbol.blocks[orientation - 1];
    const int cells = static_cast<int>(std::min<std::size_t>(line.size(), kBlockColumns));
    for (int column = 0; column < cells; ++column) {
      block.set(column, row, static_cast<std::uint8_t>(line[column]));
    }
    ++row;
  }
  return true;
}

std::string libraryFileName(int languageNumber) {
  return "component" + std::to_string(languageNumber) + ".ini";
}

// A file that cannot be read gives its error message and an empty table; `unreadable` says
// which of the two happened, since an empty table is also what an empty file gives.
LibraryLoad readAndParse(const std::filesystem::path& file, bool& unreadable) {
  const FileRead read = readFile(file);
  unreadable = !read.ok;
  if (!read.ok) {
    LibraryLoad load;
    load.messages.push_back(bilingual("Symboldatei kann nicht gelesen werden: " + read.error,
                                      "Cannot read the symbol file: " + read.error));
    return load;
  }
  return parseLibrary(read.bytes);
}

// One pick-point number as the symbol editor writes it: a sign and a digit. Two digits (10 to
// 99) come only from a hand-edited file; they are written as the loader read them, unsigned,
// so they keep their two characters. Nothing outside -9..99 fits, so it is clamped.
void appendPickNumber(std::string& out, int value) {
  value = std::clamp(value, -9, 99);
  if (value >= 10) {
    out += std::to_string(value);
    return;
  }
  out += value < 0 ? '-' : '+';
  out += static_cast<char>('0' + (value < 0 ? -value : value));
}

void appendSuffix(std::string& out, const PickPoint& point) {
  appendPickNumber(out, point.x);
  appendPickNumber(out, point.y);
  out += ' ';
  appendPickNumber(out, point.mx);
  appendPickNumber(out, point.my);
}

void appendBlock(std::string& out, const SymbolBlock& block, bool isEraser) {
  for (int row = 0; row < kBlockRows; ++row) {
    for (int column = 0; column < kBlockColumns; ++column) {
      const std::uint8_t ch = block.at(column, row);
      // A space is transparent once saved, except in an eraser, whose spaces are its point.
      // CR and LF cannot stand inside a line of the file; they are written as empty cells.
      const bool empty = ch == 0 || (ch == ' ' && !isEraser) || ch == '\r' || ch == '\n';
      out += empty ? '\0' : static_cast<char>(ch);
    }
    out += "\r\n";
  }
}

}  // namespace

bool namesEraser(std::string_view text) {
  return text.find("Eraser") != std::string_view::npos ||
         text.find(
             "Viskel\xe6"
             "der") != std::string_view::npos ||
         text.find("Radierer") != std::string_view::npos;
}

LibraryLoad parseLibrary(std::string_view bytes) {
  LibraryLoad load;
  const std::vector<std::string> lines = splitLines(bytes);
  std::size_t next = 0;
  while (next < lines.size()) {
    const std::string_view header = lines[next];
    const int lineNumber = static_cast<int>(next) + 1;
    ++next;
    if (!startsWith(header, "<")) continue;
    if (load.table.count() >= kMaxSymbols) {
      load.messages.push_back(tooManySymbolsMessage(lineNumber));
      return load;
    }
    const int number = load.table.count() + 1;

    Symbol symbol;
    const std::size_t gt = header.substr(0, kHeaderNameWindow).find('>');
    if (gt == std::string_view::npos) {
      // No ">" where a name may end: the name is cut to its longest form and there is no
      // pick point, as for any other header of the wrong length.
      symbol.name = header.substr(1, kMaxNameLength);
    } else {
      symbol.name = header.substr(1, gt - 1);
      const Suffix suffix = readSuffix(header, gt);
      if (suffix.state == SuffixState::NotANumber) {
        load.messages.push_back(badPickPointMessage(lineNumber));
        return load;
      }
      if (suffix.state == SuffixState::Valid) {
        symbol.pickPoints[0] = suffix.point;
        symbol.hasPickPoints = true;
      }
    }
    symbol.hasPickPointRecord = true;

    if (!readEntryBody(lines, next, symbol, number, load.messages)) return load;
    load.table.append(std::move(symbol));
    if (namesEraser(header)) load.table.setEraserNumber(number);
  }
  return load;
}

LibraryLoad loadLibrary(const DataFolders& folders, int languageNumber) {
  const std::string searched = folders.searchedText();
  std::vector<std::string> missing;
  int language = languageNumber;
  std::optional<std::filesystem::path> file = folders.find(libraryFileName(languageNumber));

  if (!file) {
    missing.push_back(missingFileMessage(
        searched, {"Symboldatei nicht gefunden...",
                   "Symbolfile " + libraryFileName(languageNumber) + " not found...",
                   "Deutsch als Standard Sprache für Symboldatei geladen...",
                   "Language German loaded as default"}));
    language = 1;
    file = folders.find(libraryFileName(1));
    if (!file) {
      missing.push_back(missingFileMessage(
          searched, {"Symboldatei component1.ini nicht gefunden...",
                     "File component1.ini not found...", messages::kProgramTerminates}));
      LibraryLoad load;
      load.messages = std::move(missing);
      load.fatal = true;
      load.languageNumber = language;
      return load;
    }
  }

  bool unreadable = false;
  LibraryLoad load = readAndParse(*file, unreadable);
  load.messages.insert(load.messages.begin(), missing.begin(), missing.end());
  load.languageNumber = language;
  return load;
}

LibraryLoad loadLibraryFile(const std::filesystem::path& file) {
  bool unreadable = false;
  LibraryLoad load = readAndParse(file, unreadable);
  // The named file is the only library there is: without it there is nothing to fall back to.
  load.fatal = unreadable;
  return load;
}

std::string formatLibrary(const SymbolTable& table) {
  std::string out;
  // Header, 4 x 6 block lines, 3 rotation lines and the terminator, at most 21 bytes each
  // apart from the name.
  out.reserve(static_cast<std::size_t>(table.count()) * (29 * 21 + kMaxNameLength));
  for (const Symbol& symbol : table.symbols()) {
    const std::string header = "<" + symbol.name + ">";
    const bool isEraser = namesEraser(header);
    out += header;
    if (symbol.hasPickPointRecord) appendSuffix(out, symbol.pickPoints[0]);
    out += "\r\n";
    for (int orientation = 1; orientation <= kOrientations; ++orientation) {
      appendBlock(out, symbol.blocks[orientation - 1], isEraser);
      if (orientation == kOrientations) break;
      out += "<R>";
      if (symbol.hasPickPointRecord) appendSuffix(out, symbol.pickPoints[orientation]);
      out += "\r\n";
    }
    out += "</>\r\n";
  }
  return out;
}

LibraryLoad loadSymbolLibrary(const DataFolders& folders, int languageNumber,
                              const std::optional<std::filesystem::path>& named) {
  return named ? loadLibraryFile(*named) : loadLibrary(folders, languageNumber);
}

}  // namespace ombrex
