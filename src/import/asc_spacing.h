#pragma once

#include <vector>

#include "import/asc_axis.h"
#include "import/asc_schematic.h"

namespace ombrex::ascfit {

// A drawn block as the spacing sees it: one of its part's LTspice pins (a coordinate both axes
// keep a cell for) and the cells its ink covers at the present axes.
struct BlockSpan {
  Point anchor;
  Point low, high;
};

struct SpacingGaps {
  std::vector<AxisMap::Gap> x, y;
};

// The gaps that move apart blocks whose ink overlaps or leaves no free cell between them: on
// the axis where the least stretch parts them, and only where the anchors lie in the order of
// the blocks (stretching the axis between them then moves the blocks apart). Parts packed closer
// in the schematic than their drawn symbols would otherwise be drawn into each other.
SpacingGaps gapsBetweenBlocks(const std::vector<BlockSpan>& spans, const AxisMap& x,
                              const AxisMap& y);

}  // namespace ombrex::ascfit
