#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/data_folders.h"
#include "circuit/circuit.h"
#include "circuit/part_netlist.h"
#include "import/asc_fit.h"

namespace ombrex {

// The netlist of an LTspice schematic itself, from the pins of its stock symbols
// ("ltspice-pins.ini"): what the drawing the fitted import makes of it is measured against.

// One pin of an LTspice symbol: its name, its place from the symbol's origin at R0 in LTspice
// units, and the pin of the library symbol it is drawn as (empty: it has no lead there).
struct LtspicePin {
  std::string name;
  int x = 0;
  int y = 0;
  std::string drawnAs;
};

struct LtspiceSymbol {
  std::string name;  // lowercased, without folders
  std::string prefix;
  std::vector<LtspicePin> pins;  // in LTspice's pin order
};

struct LtspicePinTable {
  std::vector<LtspiceSymbol> symbols;
  // The entry of an LTspice symbol name as a schematic writes it (folders and case ignored).
  const LtspiceSymbol* find(std::string_view symbolName) const;
};

struct LtspicePinLoad {
  LtspicePinTable table;
  std::vector<std::string> messages;  // lines that could not be read
};
LtspicePinLoad parseLtspicePins(std::string_view bytes);
LtspicePinLoad loadLtspicePins(const DataFolders& folders);

// A part of the schematic whose pins are unknown, left out of its netlist.
struct LeftOutPart {
  std::string reference;
  std::string symbol;
};

struct SchematicNetlist {
  // Pins under LTspice's names. LTspice joins a wire end, a pin or a flag to every wire that
  // passes through its point, wires that merely cross do not join, and flags of one name are
  // one net ("0" is ground).
  PartNetlist netlist;
  std::vector<std::string> values;                // of each part, "" for none
  std::vector<std::vector<std::string>> drawnAs;  // of each part's pins, as LtspicePin has it
  std::vector<LeftOutPart> leftOut;
  // Left open by the schematic itself: pins with a lead in the drawing that meet nothing, and
  // wire ends that meet no other wire, pin or flag (an end at a part left out counts).
  int openPins = 0;
  int looseEnds = 0;
  // The SYMBOL line (counted from 0) of each part and of each part left out.
  std::vector<std::size_t> symbolOfPart, symbolOfLeftOut;
};

// The netlist of the text of an `.asc` file (Windows-1252 or UTF-16).
SchematicNetlist schematicNetlist(std::string_view bytes, const LtspicePinTable& pins);

// As SPICE lines: a title, one line per part (reference, nets in pin order, value) in file
// order, then a comment naming the parts left out. Nets are named by their flags, the others
// N001, N002... in the order they first appear.
std::string schematicNetlistText(const SchematicNetlist& netlist, std::string_view title);

// The netlist with every pin under the name of the library pin it is drawn as, pins without
// one left out: what the drawing of the schematic must equal up to net names.
PartNetlist asDrawn(const SchematicNetlist& netlist);

// The netlist of the drawing the fitted import made of the schematic, read as `circuit`, as it
// is compared with asDrawn(schematic): the parts the schematic leaves out are dropped, and a part
// whose LTspice name the circuit model cannot read as a reference ("Vin", "LOAD") is named by it
// where the fit placed its symbol.
PartNetlist fittedDrawingNetlist(const Circuit& circuit, const AscFitted& fitted,
                                 const SchematicNetlist& schematic);

// The schematic's name of each drawn part (by its index in circuit.parts) that the drawing
// cannot carry: a part whose LTspice name the circuit model cannot read as a reference ("Vin",
// "LOAD") and that was drawn without a reference is named by where the fit placed its symbol;
// "" for every other part.
std::vector<std::string> namesByPlace(const Circuit& circuit, const AscFitted& fitted,
                                      const SchematicNetlist& schematic);

// The drawing's netlist without the parts the schematic's netlist leaves out (by reference).
PartNetlist withoutLeftOut(PartNetlist drawing, const SchematicNetlist& schematic);

}  // namespace ombrex
