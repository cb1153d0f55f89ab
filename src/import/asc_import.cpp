#include "import/asc_import.h"

#include <algorithm>
#include <system_error>

#include "base/file_io.h"
#include "base/messages.h"
#include "base/windows1252.h"
#include "document/command.h"

namespace ombrex {
namespace {

constexpr std::size_t kMaxLineLength = 255;
constexpr Bilingual kBadLineSuffix{" ist kein gültiges *.asc Kommando...",
                                   " is not a valid *.asc command..."};
constexpr Bilingual kBadWireSuffix{" ist kein gültiges *.asc wire Kommando...",
                                   " is not a valid *.asc wire command..."};
// Command numbers are bytes: anything beyond would stop the replay.
constexpr long long kMaxCoordinate = 255;
// The replay reads 255 characters of a line and at most 21 commas of a `text` line. Texts are
// cut so their commands stay readable: past 200 characters nothing would be visible anyway.
constexpr std::size_t kMaxTextLength = 200;
constexpr int kMaxCommasInText = kMaxTextCommas - 2;  // the two before X and Y

// Whether any line starts with a keyword of the schematic format, so that another kind of file
// is refused instead of emptying the drawing.
bool holdsSchematicLine(std::string_view text) {
  static constexpr std::string_view kKeywords[] = {"version", "sheet",   "wire",   "symbol", "flag",
                                                   "text",    "symattr", "window", "iopin"};
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t stop = std::min(text.find_first_of("\r\n", start), text.size());
    const std::string_view line = text.substr(start, stop - start);
    const std::string_view word = line.substr(0, line.find(' '));
    for (const std::string_view keyword : kKeywords) {
      if (word.size() == keyword.size() && startsWithNoCase(word, keyword)) return true;
    }
    start = stop + 1;
  }
  return false;
}

// A line with its positions in cells (converted coordinates) before the origin is
// subtracted.
AscLine inCells(AscLine line) {
  switch (line.kind) {
    case AscLineKind::Wire:
      line.x2 = quarter(line.x2);
      line.y2 = quarter(line.y2);
      [[fallthrough]];
    case AscLineKind::Symbol:
      line.x1 = quarter(line.x1);
      line.y1 = quarter(line.y1);
      break;
    case AscLineKind::Flag:
      line.x1 = quarter(line.x1) - 1;
      line.y1 = quarter(line.y1) + 1;
      break;
    case AscLineKind::Text:
      line.x1 = quarter(line.x1);
      line.y1 = quarter(line.y1) + 1;
      break;
    default:
      break;
  }
  return line;
}

std::string badLineMessage(const AscLine& line, std::size_t lineNumber) {
  const std::string number = std::to_string(lineNumber);
  const std::string text = windows1252ToUtf8(line.text);
  const bool wire = line.kind == AscLineKind::Wire;
  const Bilingual& suffix = wire ? kBadWireSuffix : kBadLineSuffix;
  return bilingual("Zeile " + number + ": " + text + std::string(suffix.german),
                   "Line " + number + ": " + text + std::string(suffix.english));
}

// Calls take(line) for every line of the text, in cells. The replay reads only the first 255
// characters of a command, so the import reads no more of a line.
template <class Take>
void forEachLineInCells(std::string_view text, Take&& take) {
  forEachAscLine(text, AscNumbers::Integers, kMaxLineLength,
                 [&](const AscLine& line) { take(inCells(line)); });
}

unsigned char lowerByte(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
  return c;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(lowerByte(static_cast<unsigned char>(c)));
  return out;
}

// Letters and digits, the accented letters of the code page included.
bool isWordByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool containsWord(std::string_view text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string_view::npos;
       at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    const bool starts = at == 0 || !isWordByte(static_cast<unsigned char>(text[at - 1]));
    const bool ends = end == text.size() || !isWordByte(static_cast<unsigned char>(text[end]));
    if (starts && ends) return true;
  }
  return false;
}

// The library's names lowercased once, for the lookups of one import.
class NameIndex {
 public:
  explicit NameIndex(const SymbolTable& symbols) {
    for (int n = 1; n <= symbols.count(); ++n) names_.push_back(lowered(symbols.name(n)));
  }

  int find(std::string_view name) const {
    const std::string wanted = lowered(symbolNameComponent(name));
    if (wanted.empty()) return -1;
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (containsWord(names_[i], wanted)) return static_cast<int>(i) + 1;
    }
    // Inside a word only a name of two or more characters: a single letter such as LTspice's
    // "e" or "f" would match nearly every entry.
    if (wanted.size() < 2) return -1;
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (names_[i].find(wanted) != std::string::npos) return static_cast<int>(i) + 1;
    }
    return -1;
  }

 private:
  std::vector<std::string> names_;
};

// A cell of the schematic before it is moved into the grid. Not a grid Cell: a schematic's
// coordinates are unbounded, and the writer checks them against the grid only at the end.
struct SchematicCell {
  long long x = 0;
  long long y = 0;
};

// The top left cell of a symbol's block before the origin is subtracted: the symbol origin
// less the pick point, a mirrored block 9 columns further left.
SchematicCell blockCorner(const AscLine& line, const PickPoint& pick) {
  const bool mirrored = line.orientation.isMirrored;
  return {line.x1 - (mirrored ? pick.mx + 9 : pick.x), line.y1 - (mirrored ? pick.my : pick.y)};
}

// The first pass: the smallest column and row from the first symbol or wire line on. The
// blocks of the symbols found take part with their top left cells: a block that its pick point
// shifts above or left of its symbol origin (a part on the topmost wire, turned) would
// otherwise fall outside the drawing and be lost. Without any symbol or wire the flags and
// texts decide, so a file of labels and notes still comes in. Every bad line is reported here,
// once, with its line number; the later passes skip it silently.
std::optional<SchematicCell> findMinimum(std::string_view text, const SymbolTable& symbols,
                                         const NameIndex& index,
                                         std::vector<AscMessage>& messages) {
  std::optional<SchematicCell> minimum;
  auto take = [&minimum](long long x, long long y) {
    if (!minimum) minimum = SchematicCell{x, y};
    minimum->x = std::min(minimum->x, x);
    minimum->y = std::min(minimum->y, y);
  };
  std::size_t number = 0;
  forEachLineInCells(text, [&](const AscLine& line) {
    ++number;
    if (line.bad) {
      messages.push_back({AscMessageKind::BadLine, badLineMessage(line, number)});
      return;
    }
    const bool positioned = line.kind == AscLineKind::Symbol || line.kind == AscLineKind::Wire ||
                            line.kind == AscLineKind::Flag;
    if (!positioned) return;
    if (!minimum && line.kind == AscLineKind::Flag) return;
    take(line.x1, line.y1);
    if (line.kind == AscLineKind::Wire) take(line.x2, line.y2);
    if (line.kind == AscLineKind::Symbol) {
      if (const int found = index.find(line.name); found > 0) {
        const SchematicCell corner =
            blockCorner(line, symbols.symbol(found).pickPoints[line.orientation.number - 1]);
        take(corner.x, corner.y);
      }
    }
  });
  if (minimum) return minimum;
  forEachLineInCells(text, [&](const AscLine& line) {
    if ((line.kind == AscLineKind::Flag || line.kind == AscLineKind::Text) && !line.bad) {
      take(line.x1, line.y1);
    }
  });
  return minimum;
}

// Collects the commands and counts what had to be changed so the replay draws them all.
class CommandWriter {
 public:
  explicit CommandWriter(AscImport& result) : result_(result) {}

  void wire(long long x1, long long y1, long long x2, long long y2) {
    if (x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0) return;
    const bool straight = x1 == x2 || y1 == y2;
    if (std::max({x1, y1, x2, y2}) > kMaxCoordinate) {
      ++beyond_;
      // A straight wire keeps the part that can be written; the replay clips it to the active
      // area in any case. A slanted one would change its slope, so it is left out.
      if (!straight) return;
      if (x1 == x2 && y1 == y2) return;
      if (x1 == x2 ? x1 > kMaxCoordinate : y1 > kMaxCoordinate) return;
      if (std::min(x1, x2) > kMaxCoordinate || std::min(y1, y2) > kMaxCoordinate) return;
      x1 = std::min(x1, kMaxCoordinate);
      x2 = std::min(x2, kMaxCoordinate);
      y1 = std::min(y1, kMaxCoordinate);
      y2 = std::min(y2, kMaxCoordinate);
    }
    append(formatTwoPoint(straight ? CommandKind::Line : CommandKind::DirLine, 0, int(x1), int(y1),
                          int(x2), int(y2)));
  }

  void comp(int symbol, AscOrientation orientation, long long x, long long y,
            std::string_view name) {
    if (x < 0 || y < 0) return;
    if (x > kMaxCoordinate || y > kMaxCoordinate) {
      ++beyond_;
      return;
    }
    append(formatComp(symbol, orientation.number, int(x), int(y), orientation.isMirrored, name));
  }

  void text(std::string_view text, long long x, long long y) {
    if (x < 0 || y < 0) return;
    if (x > kMaxCoordinate || y > kMaxCoordinate) {
      ++beyond_;
      return;
    }
    if (text.empty()) return;
    text = text.substr(0, kMaxTextLength);
    int commas = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == ',' && ++commas > kMaxCommasInText) {
        text = text.substr(0, i);
        ++cutTexts_;
        break;
      }
    }
    append(formatText(text, int(x), int(y)));
  }

  // The notices, each once per import.
  void finish() {
    if (beyond_ > 0) {
      const std::string n = std::to_string(beyond_);
      const bool one = beyond_ == 1;
      result_.messages.push_back(
          {AscMessageKind::Notice,
           bilingual(n +
                         (one ? " Element läge jenseits von Spalte oder Zeile 255: es wurde "
                              : " Elemente lägen jenseits von Spalte oder Zeile 255: sie wurden ") +
                         "gekürzt oder weggelassen.",
                     n +
                         (one ? " item would lie beyond column or row 255: it was clipped or left "
                              : " items would lie beyond column or row 255: they were clipped or "
                                "left ") +
                         "out.")});
    }
    if (cutTexts_ > 0) {
      const std::string n = std::to_string(cutTexts_);
      const bool one = cutTexts_ == 1;
      result_.messages.push_back(
          {AscMessageKind::Notice, bilingual(n +
                                                 (one ? " Text mit mehr als 19 Kommas wurde"
                                                      : " Texte mit mehr als 19 Kommas wurden") +
                                                 " vor dem 20. Komma abgeschnitten.",
                                             n +
                                                 (one ? " text with more than 19 commas was"
                                                      : " texts with more than 19 commas were") +
                                                 " cut before the 20th comma.")});
    }
    if (dropped_ > 0)
      result_.messages.push_back(droppedCommandsNotice(static_cast<std::size_t>(dropped_)));
  }

 private:
  void append(const std::string& command) {
    if (result_.commands.size() >= kMaxReplayLines) {
      ++dropped_;
      return;
    }
    result_.commands.push_back(command);
  }

  AscImport& result_;
  int beyond_ = 0;
  int cutTexts_ = 0;
  int dropped_ = 0;
};

}  // namespace

AscMessage droppedCommandsNotice(std::size_t dropped) {
  const std::string n = std::to_string(dropped);
  const bool one = dropped == 1;
  return {AscMessageKind::Notice,
          bilingual(one ? "Mehr als 65536 Kommandos: das letzte wurde weggelassen."
                        : "Mehr als 65536 Kommandos: die letzten " + n + " wurden weggelassen.",
                    one ? "More than 65536 commands: the last one was left out."
                        : "More than 65536 commands: the last " + n + " were left out.")};
}

long long quarter(long long v) {
  long long q = v / 4;
  long long r = v % 4;
  if (r < 0) {
    r += 4;
    --q;
  }
  if (r > 2 || (r == 2 && q % 2 != 0)) ++q;
  return q;
}

std::string symbolNameComponent(std::string_view name) {
  // "\\ " is an escaped space; any other backslash, single or doubled, separates folders.
  std::string component;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '\\') {
      component += name[i];
    } else if (i + 1 < name.size() && name[i + 1] == ' ') {
      component += ' ';
      ++i;
    } else {
      if (i + 1 < name.size() && name[i + 1] == '\\') ++i;
      component.clear();
    }
  }
  return component;
}

int findSymbolByName(const SymbolTable& symbols, std::string_view name) {
  return NameIndex(symbols).find(name);
}

AscImport importAscText(std::string_view bytes, const SymbolTable& symbols) {
  AscImport result;
  // Windows-1252 text is read where it lies; only UTF text gets a decoded copy.
  std::string decoded;
  const std::string_view text = ascText(bytes, decoded);

  const NameIndex index(symbols);
  const std::optional<SchematicCell> minimum = findMinimum(text, symbols, index, result.messages);
  const SchematicCell origin =
      minimum ? SchematicCell{minimum->x - 6, minimum->y - 1} : SchematicCell{};
  CommandWriter writer(result);

  forEachLineInCells(text, [&](const AscLine& line) {
    if (line.kind != AscLineKind::Wire || line.bad) return;
    writer.wire(line.x1 - origin.x, line.y1 - origin.y, line.x2 - origin.x, line.y2 - origin.y);
  });

  // The cell where the attributes of the last symbol found go. A symbol that is not found (or
  // cannot be read) clears it, so its attributes do not overwrite those of the one before it;
  // attributes before any symbol found have none and are left out.
  std::optional<SchematicCell> label;
  std::size_t number = 0;
  forEachLineInCells(text, [&](const AscLine& line) {
    ++number;
    switch (line.kind) {
      case AscLineKind::Other:
      case AscLineKind::Wire:
        break;
      case AscLineKind::Symbol: {
        label.reset();
        if (line.bad) break;
        const int found = index.find(line.name);
        if (found < 0) {
          result.messages.push_back({AscMessageKind::MissingSymbol,
                                     "Line " + std::to_string(number) + ": Couldn't find " +
                                         windows1252ToUtf8(symbolNameComponent(line.name)) +
                                         " in component list. Please edit the component.ini"});
          break;
        }
        const SchematicCell corner =
            blockCorner(line, symbols.symbol(found).pickPoints[line.orientation.number - 1]);
        const long long x = corner.x - origin.x;
        const long long y = corner.y - origin.y;
        label = SchematicCell{x + (line.orientation.isMirrored ? 9 : 4), y + 1};
        writer.comp(found, line.orientation, x, y, symbols.name(found));
        break;
      }
      case AscLineKind::Flag:
      case AscLineKind::Text:
        if (line.bad) break;
        writer.text(line.name, line.x1 - origin.x, line.y1 - origin.y);
        break;
      case AscLineKind::InstName:
        if (label) writer.text(line.name, label->x, label->y);
        break;
      case AscLineKind::Value:
        if (label) writer.text(line.name, label->x, label->y + 1);
        break;
    }
  });
  writer.finish();
  return result;
}

AscFileRead readAscFile(const std::filesystem::path& file) {
  AscFileRead result;
  FileRead read = readFile(file, kMaxAscFileBytes);
  if (!read.ok) {
    result.refusal = AscMessage{AscMessageKind::FileError, read.error};
    return result;
  }
  std::string decoded;
  if (!holdsSchematicLine(ascText(read.bytes, decoded))) {
    const std::string name = pathText(file);
    result.refusal = AscMessage{
        AscMessageKind::FileError,
        bilingual(name + " ist keine LTspice-Schaltung (*.asc); nichts wurde importiert.",
                  name + " is not an LTspice schematic (*.asc); nothing was imported.")};
    return result;
  }
  result.bytes = std::move(read.bytes);
  return result;
}

std::optional<std::string> readAscToImport(const std::filesystem::path& file,
                                           std::vector<AscMessage>& messages) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  AscFileRead read = readAscFile(file);
  if (read.refusal) {
    messages.push_back(*read.refusal);
    return std::nullopt;
  }
  return std::move(read.bytes);
}

AscFileImport importAscFile(Document& document, const std::filesystem::path& file) {
  AscFileImport result;
  const std::optional<std::string> bytes = readAscToImport(file, result.messages);
  if (!bytes) return result;
  result.imported = true;
  AscImport imported = importAscText(*bytes, document.symbols());
  result.messages = std::move(imported.messages);
  result.replay = document.replace(std::move(imported.commands));
  return result;
}

AscFileImport AscImporter::importFile(Document& document, const std::filesystem::path& file) {
  lastFile_ = file;
  return importAscFile(document, file);
}

AscImporter::Reimport AscImporter::reimportLastFile(Document& document) {
  Reimport result;
  if (lastFile_) result.import = importAscFile(document, *lastFile_);
  result.replay = result.import.imported ? result.import.replay : document.replay();
  return result;
}

}  // namespace ombrex
