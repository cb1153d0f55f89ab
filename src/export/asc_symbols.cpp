/*
 * Reads asc-symbols.ini lines such as "ind = ind(1,3)" into rows that map a library symbol to one
 * or more LTspice pieces. parseAscSymbolTable splits each line at " = " and " + " and hands each
 * piece to readPiece. One unreadable piece turns the whole line into a message. find then picks
 * the row for a library symbol, and piecePins pairs a piece's pin names with the pins
 * ltspice-pins.ini gives its symbol.
 */
#include "export/asc_symbols.h"

#include <optional>

#include "base/fields.h"
#include "base/file_io.h"
#include "base/windows1252.h"

namespace ombrex {
namespace {

// "ind(1,3)" or "res"
std::optional<AscSymbolPiece> readPiece(std::string_view text) {
  text = trim(text);
  AscSymbolPiece piece;
  const std::size_t open = text.find('(');
  piece.ltspice = std::string(text.substr(0, open));
  if (piece.ltspice.empty() || piece.ltspice.find(' ') != std::string::npos) return std::nullopt;
  if (open == std::string_view::npos) return piece;
  if (text.back() != ')') return std::nullopt;
  // For "ind(1,3)" open is 3 and the list is "1,3". An empty name, as in "ind()" or "ind(1,,3)",
  // refuses the piece.
  std::string_view list = text.substr(open + 1, text.size() - open - 2);
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view name = trim(list.substr(0, comma));
    if (name.empty()) return std::nullopt;
    piece.names.emplace_back(name);
    if (comma == std::string_view::npos) break;
    list = list.substr(comma + 1);
  }
  return piece;
}

}  // namespace

const AscSymbolRow* AscSymbolTable::find(std::string_view symbolName, const PinTable& pins) const {
  const SymbolPins* entry = pins.find(symbolName);
  // Rows are tried in file order, each by its own name and then by the symbol's other names in the
  // pin table. So an earlier row that matches an alias wins over a later one that matches the name
  // itself.
  for (const AscSymbolRow& row : rows) {
    if (row.symbol == symbolName) return &row;
    if (!entry) continue;
    for (const std::string& name : entry->names) {
      if (row.symbol == name) return &row;
    }
  }
  return nullptr;
}

std::vector<AscPiecePin> piecePins(const AscSymbolPiece& piece, const LtspicePinTable& pins) {
  const LtspiceSymbol* symbol = pins.find(piece.ltspice);
  if (!symbol) return {};
  std::vector<AscPiecePin> out;
  std::size_t named = 0;
  for (const LtspicePin& pin : symbol->pins) {
    std::string name = pin.drawnAs;
    // Only pins with a drawn name take listed names, in order; the rest keep the empty name. Too
    // few names returns nothing here, and too many is caught after the loop.
    if (!name.empty() && !piece.names.empty()) {
      if (named >= piece.names.size()) return {};
      name = piece.names[named++];
    }
    out.push_back({name, pin.x, pin.y});
  }
  if (named != piece.names.size()) return {};
  return out;
}

AscSymbolTableLoad parseAscSymbolTable(std::string_view bytes) {
  AscSymbolTableLoad load;
  for (const std::string& text : splitLines(bytes)) {
    const std::string_view line = trim(text);
    if (line.empty() || line[0] == ';') continue;
    const std::size_t equals = line.find(" = ");
    AscSymbolRow row;
    bool good = equals != std::string_view::npos && equals > 0;
    if (good) {
      row.symbol = std::string(trim(line.substr(0, equals)));
      std::string_view rest = line.substr(equals + 3);
      while (good) {
        const std::size_t plus = rest.find(" + ");
        auto piece = readPiece(rest.substr(0, plus));
        good = piece.has_value();
        if (good) row.pieces.push_back(std::move(*piece));
        if (plus == std::string_view::npos) break;
        rest = rest.substr(plus + 3);
      }
    }
    if (good) {
      load.table.rows.push_back(std::move(row));
    } else {
      load.messages.push_back("asc-symbols.ini: " + windows1252ToUtf8(line));
    }
  }
  return load;
}

AscSymbolTableLoad loadAscSymbolTable(const DataFolders& folders) {
  const std::optional<std::filesystem::path> file = folders.find("asc-symbols.ini");
  // No file gives an empty load with no message; a file that cannot be read gives only the read
  // error.
  if (!file) return {};
  const FileRead read = readFile(*file);
  if (!read.ok) return {{}, {read.error}};
  return parseAscSymbolTable(read.bytes);
}

}  // namespace ombrex
