#pragma once

#include <initializer_list>
#include <string>

#include "symbols/symbol_table.h"

namespace ombrex::testing_support {

// Rows of a block, '.' for an empty cell.
inline SymbolBlock blockOf(std::initializer_list<std::string> rows) {
  SymbolBlock block;
  int r = 0;
  for (const std::string& text : rows) {
    for (int c = 0; c < static_cast<int>(text.size()); ++c) {
      if (text[c] != '.') block.set(c, r, static_cast<std::uint8_t>(text[c]));
    }
    ++r;
  }
  return block;
}

}  // namespace ombrex::testing_support
