#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/data_folders.h"

namespace ombrex {

// What a symbol is in a circuit.
enum class SymbolRole : std::uint8_t {
  Part,      // a part with pins, a reference and maybe a value
  Joint,     // every pin on one net (the Junction)
  Crossing,  // pins 1 and 2 on one net, 3 and 4 on another (the Wire crossing)
  Ground,    // its pins are node 0
  Supply,    // its pin is the net its text names ("VCC" without one)
  Terminal,  // its pins sit on their nets; no reference (Test point, Connector)
};

// One pin: its name and its cell in the 9 x 6 block.
struct BlockPin {
  std::string name;
  int column = 0;
  int row = 0;
};

// A symbol's pins per orientation, plain (0 to 3) and mirrored (4 to 7), in SPICE's order.
struct SymbolPins {
  std::vector<std::string> names;  // the symbol's names in the libraries, one per language
  SymbolRole role = SymbolRole::Part;
  std::string prefix;  // the letter its references start with; empty when it has none
  bool needsValue = false;
  std::array<std::vector<BlockPin>, 8> pins;

  const std::vector<BlockPin>& inBlock(int orientation, bool isMirrored) const {
    return pins[static_cast<std::size_t>((orientation - 1) & 3) + (isMirrored ? 4 : 0)];
  }
};

class PinTable {
 public:
  // The entry that names `symbolName` in any language, or nothing.
  const SymbolPins* find(std::string_view symbolName) const;
  std::vector<SymbolPins> entries;
};

struct PinTableLoad {
  PinTable table;
  std::vector<std::string> messages;  // one per line that could not be read
};

// Reads pins.ini: "<names|...> role prefix value" and one line per orientation.
PinTableLoad parsePinTable(std::string_view bytes);
// pins.ini from the data folders; an empty table (every symbol a part with pins at its leads)
// when there is none.
PinTableLoad loadPinTable(const DataFolders& folders);

}  // namespace ombrex
