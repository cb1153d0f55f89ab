/*
 * Provides the cell helpers the layout uses: mirrored library blocks, a block's inked extent, a
 * median, symbol lookup by name, detour wires around a block, and WireMiddles. WireMiddles gathers
 * horizontal and vertical wire spans per row and column through add, which marks it unsorted. The
 * next query sorts each line's spans and builds running furthest ends, so each later query is one
 * binary search.
 */
#include "import/asc_layout_cells.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "base/fields.h"
#include "import/asc_axis.h"

namespace ombrex::ascfit {

// An unmirrored orientation returns the table's block as is; mirroring flips each row, column c
// taking column kBlockColumns-1-c.
SymbolBlock shownBlock(const SymbolTable& symbols, int number, AscOrientation o) {
  const SymbolBlock& block = symbols.block(number, o.number);
  if (!o.isMirrored) return block;
  SymbolBlock out;
  for (int r = 0; r < kBlockRows; ++r) {
    for (int c = 0; c < kBlockColumns; ++c) out.set(c, r, block.at(kBlockColumns - 1 - c, r));
  }
  return out;
}

Ink inkOf(const SymbolBlock& block, Point corner) {
  Ink ink;
  for (int r = 0; r < kBlockRows; ++r) {
    for (int c = 0; c < kBlockColumns; ++c) {
      if (block.at(c, r) == 0) continue;
      const Point p{corner.x + c, corner.y + r};
      if (!ink.any) {
        ink.low = ink.high = p;
        ink.any = true;
      }
      ink.low = {std::min(ink.low.x, p.x), std::min(ink.low.y, p.y)};
      ink.high = {std::max(ink.high.x, p.x), std::max(ink.high.y, p.y)};
    }
  }
  // A block with no drawn characters counts as spanning only its corner cell.
  if (!ink.any) ink.low = ink.high = corner;
  return ink;
}

long long median(std::vector<long long> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  if (n % 2 == 1) return values[n / 2];
  // An even count passes the sum of the two middle values to scaled with 2, e.g. {1,3,5,7} gives
  // scaled(8, 2).
  return scaled(values[n / 2 - 1] + values[n / 2], 2);
}

int symbolNamed(const SymbolTable& symbols, std::initializer_list<std::string_view> names) {
  for (int n = 1; n <= symbols.count(); ++n) {
    // The first match in table order wins, comparing the lowercased library name.
    if (std::find(names.begin(), names.end(), lowerAscii(symbols.name(n))) != names.end()) {
      return n;
    }
  }
  return -1;
}

void WireMiddles::add(Point a, Point b) {
  // Zero-length and diagonal segments are not recorded.
  if (a.y == b.y && a.x != b.x) rows_[a.y].spans.push_back(std::minmax(a.x, b.x));
  if (a.x == b.x && a.y != b.y) columns_[a.x].spans.push_back(std::minmax(a.y, b.y));
  sorted_ = false;
}

void WireMiddles::sort() {
  for (auto* lines : {&rows_, &columns_}) {
    for (auto& [line, runs] : *lines) {
      std::sort(runs.spans.begin(), runs.spans.end());
      runs.reach.clear();
      for (const auto& [from, to] : runs.spans) {
        // reach[i] is the largest end among spans 0..i; spans (0,4),(2,3) give reach 4,4.
        runs.reach.push_back(runs.reach.empty() ? to : std::max(runs.reach.back(), to));
      }
    }
  }
  sorted_ = true;
}

bool WireMiddles::inside(const std::map<long long, Runs>& lines, long long line, long long at) {
  const auto found = lines.find(line);
  if (found == lines.end()) return false;
  const Runs& runs = found->second;
  // The spans that start before the point; one of them reaches past it if any does.
  const auto after = std::lower_bound(runs.spans.begin(), runs.spans.end(),
                                      std::pair{at, std::numeric_limits<long long>::min()});
  // Only spans starting before `at` count, and reach must exceed `at`, so ends are excluded: with
  // spans (0,4),(2,3), at 3 is inside (reach 4) but at 4 is not.
  if (after == runs.spans.begin()) return false;
  return runs.reach[static_cast<std::size_t>(after - runs.spans.begin()) - 1] > at;
}

bool WireMiddles::passes(Point p) const {
  return passesAlong(p, true) || passesAlong(p, false);
}

bool WireMiddles::passesAlong(Point p, bool row) const {
  // Sorting is deferred until a query follows add.
  if (!sorted_) const_cast<WireMiddles*>(this)->sort();
  return row ? inside(rows_, p.y, p.x) : inside(columns_, p.x, p.y);
}

std::vector<std::pair<Point, Point>> detourAround(Point from, Point to, const Ink& ink) {
  if (from.y == to.y) {
    // Leads on one row detour one row above the ink; otherwise one column right of it.
    const long long over = ink.low.y - 1;
    return {{from, {from.x, over}}, {{from.x, over}, {to.x, over}}, {{to.x, over}, to}};
  }
  const long long past = ink.high.x + 1;
  return {{from, {past, from.y}}, {{past, from.y}, {past, to.y}}, {{past, to.y}, to}};
}

}  // namespace ombrex::ascfit
