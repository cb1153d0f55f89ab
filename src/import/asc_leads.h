#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "import/asc_schematic.h"

namespace ombrex::ascfit {

// A part's pins: the cell where its wires end and the block cell of its lead (none for a pin
// the drawn symbol has no lead for).
using PinLeads = std::vector<std::pair<Point, std::optional<Point>>>;

// The block's corner moved by a cell where a lead would have to turn on its own cell to reach
// its pin (an op-amp input whose pin lies a row off, straight beside the lead): moved away from
// that pin, so its wire leaves the lead on the lead's own row or column before it turns, as
// long as no other lead then passes its pin. Otherwise the corner as given.
Point clearTurns(Point corner, const PinLeads& pins);

}  // namespace ombrex::ascfit
