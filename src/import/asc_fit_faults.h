#pragma once

#include "circuit/circuit.h"
#include "document/command_list.h"
#include "symbols/symbol_table.h"

namespace ombrex {

// What makes a fitted drawing hard to read, counted in one place so that a change to the
// layout can be measured: cells and findings, each kind on its own.
struct FitFaults {
  int wiresThroughBodies = 0;  // wires that run into a part away from its pins (findings)
  int glyphsOverGlyphs = 0;    // cells where a symbol or a label lands on another's ink
  int labelsAstray = 0;        // parts whose reference no label near them gives
  int textsOverDrawing = 0;    // cells where a text or directive lands on a wire or symbol
  int pinsApart = 0;           // pins left without a wire, wire ends left touching nothing
  friend bool operator==(const FitFaults&, const FitFaults&) = default;
};

// Counts the faults of a fitted drawing: its commands as the fit wrote them (`labels` the
// cells of the instance names, values and flags, from AscFitted) and the circuit read from them.
struct FittedLabelCells {
  long long x = 0, y = 0, length = 0;
};
FitFaults countFitFaults(const CommandList& commands, const std::vector<FittedLabelCells>& labels,
                         const SymbolTable& symbols, const Circuit& circuit);

}  // namespace ombrex
