#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/data_folders.h"
#include "circuit/pin_table.h"
#include "import/asc_netlist.h"

namespace ombrex {

// Which stock LTspice symbol each library symbol is exported as, from asc-symbols.ini; where
// its pins lie comes from ltspice-pins.ini.

struct AscSymbolPiece {
  std::string ltspice;             // as a schematic names it, "Opamps\\opamp"
  std::vector<std::string> names;  // the library pins its pins with a lead stand for; empty:
                                   // the names ltspice-pins.ini draws them as
};

struct AscSymbolRow {
  std::string symbol;                  // a name of the symbol in pins.ini or the library
  std::vector<AscSymbolPiece> pieces;  // one, or two for a part LTspice draws as two
};

// A pin of a placed LTspice symbol: the library pin it stands for (empty for one without a
// lead, which is left open) and where LTspice has it, in LTspice units from the origin at R0.
struct AscPiecePin {
  std::string name;
  int x = 0;
  int y = 0;
};

struct AscSymbolTable {
  std::vector<AscSymbolRow> rows;
  // The row of a library symbol, found by any of its names in the pin table.
  const AscSymbolRow* find(std::string_view symbolName, const PinTable& pins) const;
};

// The pins of a piece; nothing when ltspice-pins.ini lacks its symbol or the names do not fit.
std::vector<AscPiecePin> piecePins(const AscSymbolPiece& piece, const LtspicePinTable& pins);

struct AscSymbolTableLoad {
  AscSymbolTable table;
  std::vector<std::string> messages;  // one per line that could not be read
};

AscSymbolTableLoad parseAscSymbolTable(std::string_view bytes);
// asc-symbols.ini from the data folders; an empty table (every part a comment) when there is
// none.
AscSymbolTableLoad loadAscSymbolTable(const DataFolders& folders);

}  // namespace ombrex
