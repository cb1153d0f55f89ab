#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "import/asc_fit_data.h"
#include "import/asc_part_lookup.h"
#include "import/asc_schematic.h"
#include "symbols/symbol_table.h"

namespace ombrex::ascfit {

// The layout at one scale, in cells that may be negative: the caller moves it into the
// drawing.

struct Segment {
  Point a, b;
};

struct PlacedBlock {
  int number = 0;
  AscOrientation orientation;
  Point corner;
  std::string name;
};

struct Row {
  std::string text;
  Point at;
  bool isLabel = false;  // an instance name, value or flag: placed in free cells
};

struct PlacedPart {
  std::vector<Point> pins;  // where the part's wires end, in cells
  Point corner;             // of its block, or the box's top left
  bool twoTerminal = false;
  bool box = false;
};

struct Layout {
  std::vector<Segment> wires;
  std::vector<std::pair<Point, Point>> boxes;
  std::vector<PlacedBlock> blocks;
  std::vector<Row> rows;
  std::vector<PlacedPart> parts;
  Point low{0, 0}, high{-1, -1};  // the extent, texts counted up to kTextExtent characters
  bool empty = true;
  int crowded = 0;  // labels and grounds that found no free cells and cover the drawing
  void take(Point p) {
    if (empty) {
      low = high = p;
      empty = false;
      return;
    }
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
};

// The layout of the schematic at a scale of `unitsX` LTspice units per column and `unitsY` per
// row; `resolved` holds what the library offers for each symbol, in file order.
Layout buildLayout(const Schematic& schematic, const SymbolTable& symbols, const AscFitData& data,
                   const std::vector<Resolved>& resolved, int unitsX, int unitsY);

}  // namespace ombrex::ascfit
