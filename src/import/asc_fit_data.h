#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/data_folders.h"

namespace ombrex {

// The fitted import's data files: the terminal cells of the shipped symbols and the user's
// aliases for LTspice symbol names.

// A terminal cell of a 9 x 6 symbol block.
struct BlockCell {
  int column = 0;
  int row = 0;
  friend bool operator==(const BlockCell&, const BlockCell&) = default;
};

// The terminal cells of one shipped symbol per orientation, from "terminals.ini". For a part
// LTspice has they follow LTspice's pin order; a pin without a lead of its own is nothing.
struct TerminalEntry {
  std::vector<std::string> names;  // the symbol's names in the libraries
  std::array<std::vector<std::optional<BlockCell>>, 4> terminals;
  std::string ltspiceName;  // empty for a symbol LTspice does not have
};

// A user alias from "asc-aliases.ini": an LTspice symbol name pattern and the library symbol
// it is drawn as, "source-V = voltage".
struct AscAlias {
  std::string pattern;  // lowercased; "*" stands for any run of characters
  std::string symbol;   // looked up in the library like an LTspice name
};

struct AscFitData {
  std::vector<TerminalEntry> terminals;
  std::vector<AscAlias> aliases;
  std::vector<std::string> messages;  // lines of the data files that could not be read
};

// Reads "terminals.ini" and "asc-aliases.ini". A missing file gives an empty part.
AscFitData parseAscFitData(std::string_view terminalBytes, std::string_view aliasBytes);
// The two files, each the first copy the data folders hold.
AscFitData loadAscFitData(const DataFolders& folders);

// True when an alias pattern matches an LTspice symbol name, without regard to case.
bool aliasMatches(std::string_view pattern, std::string_view name);

}  // namespace ombrex
