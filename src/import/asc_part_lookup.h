#pragma once

#include <string>
#include <vector>

#include "import/asc_fit_data.h"
#include "import/asc_schematic.h"
#include "symbols/symbol_table.h"

namespace ombrex::ascfit {

// ------------------------------------------------------------------------------------------
// LTspice's pins of the symbols the import knows, in LTspice units from the symbol origin at
// R0. `role` is the pin's place in the pin order of the library symbol it is drawn as (the
// order of "terminals.ini"); -1 for a pin that symbol has no lead for.

struct LtPin {
  int x = 0;
  int y = 0;
  int role = -1;
};
using LtShape = std::vector<LtPin>;

// ------------------------------------------------------------------------------------------
// What the library offers for a symbol.

struct Resolved {
  int number = -1;                       // library symbol, -1 for a box
  const TerminalEntry* entry = nullptr;  // its terminal cells, when the table has them
  std::vector<const LtShape*> shapes;    // pin layouts to try
  bool direct = false;                   // found under its own LTspice name
  bool gate = false;                     // a gate, its pins found from the wire ends around it
};

// The entry of "terminals.ini" that names a library symbol, or nothing.
const TerminalEntry* terminalEntry(const AscFitData& data, const std::string& name);

// The library symbol and the pin layouts an LTspice symbol is drawn with: its own name, the
// user's aliases, the known LTspice names, then its folder and name.
Resolved resolve(const AscSymbol& symbol, const SymbolTable& symbols, const AscFitData& data);

}  // namespace ombrex::ascfit
