#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "import/asc_schematic.h"
#include "symbols/symbol_table.h"

namespace ombrex::ascfit {

// What the layout asks of the cells it fills: which are taken, a TEXT's rows, a block's ink.

// A library block as drawn in an LTspice orientation (mirrored where LTspice mirrors).
SymbolBlock shownBlock(const SymbolTable& symbols, int number, AscOrientation o);

// The cells a block's drawn characters span.
struct Ink {
  Point low, high;
  bool any = false;
};
Ink inkOf(const SymbolBlock& block, Point corner);

long long median(std::vector<long long> values);

// A wire from the cell before a block's lead to the cell after the opposite lead, around the
// block's ink: over it for leads on the left and right, past its right side for leads on top
// and bottom. Both cells lie on the row (or column) of the leads.
std::vector<std::pair<Point, Point>> detourAround(Point from, Point to, const Ink& ink);

// The library symbol with one of these names (lowercase); -1 for none.
int symbolNamed(const SymbolTable& symbols, std::initializer_list<std::string_view> names);

// Points by the square of kBucket units they lie in, for questions about what is near.
inline constexpr long long kBucket = 160;
inline Point bucket(Point p) {
  return {p.x >= 0 ? p.x / kBucket : -((-p.x + kBucket - 1) / kBucket),
          p.y >= 0 ? p.y / kBucket : -((-p.y + kBucket - 1) / kBucket)};
}
// Visits what lies in the squares up to `reach` squares around the point's.
template <class T, class Visit>
void forNear(const std::map<Point, std::vector<T>>& buckets, Point p, long long reach,
             Visit&& visit) {
  const Point b = bucket(p);
  for (long long dx = -reach; dx <= reach; ++dx) {
    for (long long dy = -reach; dy <= reach; ++dy) {
      const auto found = buckets.find({b.x + dx, b.y + dy});
      if (found == buckets.end()) continue;
      for (const T& item : found->second) visit(item);
    }
  }
}

// The straight wires of a schematic by row and column, for whether a point lies inside one
// (not at its ends), where LTspice joins it.
class WireMiddles {
 public:
  void add(Point a, Point b);
  bool passes(Point p) const;
  // Inside a wire along its row (horizontal), or along its column.
  bool passesAlong(Point p, bool row) const;

 private:
  struct Runs {
    std::vector<std::pair<long long, long long>> spans;  // by start
    std::vector<long long> reach;                        // the furthest end up to each span
  };
  static bool inside(const std::map<long long, Runs>& lines, long long line, long long at);
  void sort();
  std::map<long long, Runs> rows_, columns_;
  bool sorted_ = true;
};

}  // namespace ombrex::ascfit
