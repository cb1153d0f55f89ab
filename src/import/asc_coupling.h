#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "import/asc_fit_data.h"
#include "import/asc_schematic.h"

namespace ombrex::ascfit {

// Two inductors a directive couples ("K1 L1 L2 0.99") are one transformer to a reader: for each
// symbol the symbol it is coupled with, -1 for none. Only pairs of upright windings with their
// first pin above the second and side by side count, the way the library's transformer has them
// (both windings' starts at its upper pins); other couplings stay two inductors.
struct Winding {
  int partner = -1;
  std::string coupling;  // the directive's name, "K1"
};
std::vector<Winding> coupledWindings(const Schematic& schematic);

// The transformer's label: its reference from the coupling's name ("KT1" is "T1", "K1" stays),
// then the turns ratio the inductances of its left and right winding make ("24:1"). A drawn
// transformer has no inductances of its own: they are not shown.
std::string transformerLabel(std::string_view coupling, std::string_view left,
                             std::string_view right);

// Columns between the transformer's two windings' leads.
inline constexpr long long kWindingColumns = 4;

// Where the transformer block stands for the pins of its windings (left winding's first pin,
// right winding's first, left's second, right's second, in cells), and the cells of its leads
// in that order: each lead as near its pin as the others let it be.
struct TransformerPlace {
  Point corner;
  std::array<Point, 4> terminals;
};
TransformerPlace placeTransformer(const std::array<Point, 4>& pins, const TerminalEntry& entry);

}  // namespace ombrex::ascfit
