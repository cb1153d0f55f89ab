#pragma once

#include <cstdint>
#include <string>

#include "base/canvas.h"
#include "symbols/symbol_table.h"

namespace ombrex {

// Exchanges "(" and ")", "/" and "\", "<" and ">"; every other byte is returned unchanged.
std::uint8_t mirrorChar(std::uint8_t ch);
// The block reflected left to right with every cell passed through the mirror map.
SymbolBlock mirrored(const SymbolBlock& block);

// The symbol the symbol tool stamps: number, orientation, mirrored flag and the block in that
// state.
struct CurrentSymbol {
  int number = 1;
  int orientation = 1;
  bool isMirrored = false;
  SymbolBlock block;
};

// Makes `number` current in the current orientation, unmirrored; empties the mirror note.
// Does nothing when the table has no symbol `number` (an empty list keeps the current symbol).
void chooseSymbol(CurrentSymbol& current, const SymbolTable& table, int number,
                  StatusPanels& status);
// Next orientation (4 wraps to 1), unmirrored; writes "Ausrichtung:"/"Orientation:" + angle.
void rotateSymbol(CurrentSymbol& current, const SymbolTable& table, int languageNumber,
                  StatusPanels& status);
// Mirrors the current block in place and toggles the flag; writes the mirror note.
void mirrorSymbol(CurrentSymbol& current, int languageNumber, StatusPanels& status);

// Draws the current block with its top left cell at (x, y), clipped to the active area;
// with the write flag also stores it. Empty cells change nothing.
void stampCurrentSymbol(Canvas& canvas, const CurrentSymbol& current, int x, int y, Write write);

// Writes the table block of (symbol, orientation) into the grid at (x, y), mirrored or not,
// clipped to the active area (the replay of `comp`).
void stampFromTable(Grid& grid, const SymbolTable& table, int symbol, int orientation, int x, int y,
                    bool isMirrored);

}  // namespace ombrex
