#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "import/asc_fit_data.h"
#include "import/asc_schematic.h"

namespace ombrex::ascfit {

// A library gate drawn for an LTspice gate whose pins the import does not know: the block put
// between the wire ends that come in and the one that leaves, its leads joined to them.
struct GatePlacement {
  Point corner;                                // of the block at orientation 1
  bool mirrored = false;                       // pointing left
  std::vector<std::pair<Point, Point>> leads;  // a terminal cell and the wire end it joins
};

// `terminals` the gate's terminal cells at orientation 1 (its inputs from the top, then its
// output), `ends` the loose wire ends around the part, in cells. Nothing when the ends are not
// one per terminal, or leave no room for the block between the inputs and the output: the
// part is then drawn as a box.
std::optional<GatePlacement> placeGate(const std::vector<std::optional<BlockCell>>& terminals,
                                       std::vector<Point> ends, bool pointsRight);

}  // namespace ombrex::ascfit
