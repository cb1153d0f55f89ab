#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "import/asc_schematic.h"

namespace ombrex::ascfit {

// The cells of a layout that hold ink (wires, symbols, texts), so that what comes later can be
// put where it covers nothing.
class Occupancy {
 public:
  void mark(Point p) { cells_.insert(key(p)); }
  bool taken(Point p) const { return cells_.contains(key(p)); }
  void markSegment(Point a, Point b);
  bool rowFree(Point at, std::size_t length) const;
  void markRow(Point at, std::size_t length);
  // Rows of these lengths, one below the other from `at`, all on free cells.
  bool rowsFree(Point at, const std::vector<std::size_t>& lengths) const;

 private:
  static std::uint64_t key(Point p) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) |
           static_cast<std::uint32_t>(p.y);
  }
  std::unordered_set<std::uint64_t> cells_;
};

// The top left cell nearest to `wanted` where rows of these lengths lie on free cells, at most
// `reach` rows and twice as many columns away (a cell is about twice as tall as wide, so a
// column counts half a row); nothing when there is no such place.
std::optional<Point> nearestFreeRows(const Occupancy& occupied, Point wanted,
                                     const std::vector<std::size_t>& lengths, long long reach);

// A TEXT's rows as LTspice shows them: split at "\n", "\\" a backslash, the leading "!" of a
// directive and ";" of a comment not shown.
std::vector<std::string> textRows(std::string_view text);

}  // namespace ombrex::ascfit
