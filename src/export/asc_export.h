#pragma once

#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/element_table.h"
#include "circuit/pin_table.h"
#include "export/asc_symbols.h"
#include "import/asc_netlist.h"

namespace ombrex {

struct AscExport {
  std::string text;               // the schematic: Windows-1252, each line ending in CR LF
  std::vector<Finding> findings;  // parts written as comments, in reading order
};

// The circuit as an LTspice schematic. A cell is 16 LTspice units wide and 32 high, so every
// wire end lies on LTspice's 16-unit grid. Each part becomes the stock symbol asc-symbols.ini
// names (its pins as ltspice-pins.ini has them), turned and placed inside its block where its pins
// come closest to the drawn ones, with a short wire from each LTspice pin to its drawn pin.
// References and values are the netlist's (made-up references included, values as SPICE reads them,
// a model as the drawing names it); net labels become flags named as the netlist names their nets,
// ground symbols flags "0", directives and other texts TEXT lines.
AscExport exportAsc(const Circuit& circuit, const PinTable& pins, const ElementTable& elements,
                    const AscSymbolTable& symbols, const LtspicePinTable& ltspicePins);

}  // namespace ombrex
