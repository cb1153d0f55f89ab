/*
 * Guards table lookups: an unknown number or orientation gets one shared empty block, and append
 * refuses symbols beyond 60.
 */
#include "symbols/symbol_table.h"

namespace ombrex {

const SymbolBlock& SymbolTable::block(int number, int orientation) const {
  // The static gives every caller a reference that stays valid.
  static const SymbolBlock kEmpty{};
  if (!has(number) || orientation < 1 || orientation > 4) return kEmpty;
  return symbols_[number - 1].blocks[orientation - 1];
}

bool SymbolTable::append(Symbol symbol) {
  if (count() >= kMaxSymbols) return false;
  symbols_.push_back(std::move(symbol));
  return true;
}

}  // namespace ombrex
