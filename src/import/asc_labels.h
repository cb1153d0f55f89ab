#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/grid.h"
#include "import/asc_claims.h"
#include "import/asc_layout.h"
#include "import/asc_layout_cells.h"
#include "import/asc_room.h"

namespace ombrex::ascfit {

// How far a text row counts towards the extent: a longer one is cut at the drawing's edge and
// reported.
inline constexpr long long kTextExtent = kGridColumns;

// A part's labels (its reference first), placed as one group once every symbol is drawn.
struct LabelGroup {
  std::vector<std::string> rows;
  Ink ink;  // of the part's block or box
  bool vertical = true;
  int owner = -1;  // the part the labels belong to; -1 for a box, which no drawn part is
};

// Puts labels into free cells of a layout, near their part or point, each where the circuit
// model reads it as its own part's.
class LabelPlacer {
 public:
  LabelPlacer(Occupancy& occupied, Layout& layout) : occupied_(occupied), layout_(layout) {}
  // The drawn parts a label may name.
  PartClaims& claims() { return claims_; }
  // A row on the first candidate cell where it overlaps nothing, then on cells ever further
  // around the candidates; on the first candidate when nothing near is free. A flag's name may
  // touch its own point, so `gap` (the free cells wanted beside the row towards the drawing) is
  // 0 for flags. A part's label (`owner` >= 0, or -1 for a box's) goes where it names its own
  // part.
  void placeRow(const std::string& text, const std::vector<Point>& candidates, long long gap = 1,
                std::optional<int> owner = std::nullopt);
  // The labels of a part as one group: beside a vertical part, above or below a horizontal
  // one, each in cells no symbol, wire or other label holds.
  void placeGroup(const LabelGroup& group);

 private:
  // A label row on free cells, `pad` cells from other labels and at most `gap` from the drawing.
  bool labelFits(Point p, std::size_t length, long long pad, long long gap = 1) const;
  void commitRow(const std::string& text, Point p);

  Occupancy& occupied_;
  Layout& layout_;
  Occupancy labels_;
  PartClaims claims_;
};

}  // namespace ombrex::ascfit
