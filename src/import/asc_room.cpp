/*
 * Keeps the layout's inked cells in a hash set of packed coordinates so that later text can be put
 * on free cells. markSegment and markRow add cells; rowFree and rowsFree test them;
 * nearestFreeRows searches outward from a wanted corner for a block of rows that covers nothing. A
 * search only sees cells marked before it. textRows turns a TEXT into the rows whose lengths that
 * search takes.
 */
#include "import/asc_room.h"

#include <algorithm>
#include <cstdlib>

#include "base/fields.h"
#include "import/asc_axis.h"

namespace ombrex::ascfit {

void Occupancy::markSegment(Point a, Point b) {
  // Steps are the longer of the two spans, so one cell is marked per unit along the longer axis.
  const long long steps = std::max(std::llabs(b.x - a.x), std::llabs(b.y - a.y));
  for (long long i = 0; i <= steps; ++i) {
    // A zero-length segment marks its single cell without calling scaled with a zero divisor.
    const long long x = steps == 0 ? a.x : a.x + scaled((b.x - a.x) * i * 2, steps * 2);
    const long long y = steps == 0 ? a.y : a.y + scaled((b.y - a.y) * i * 2, steps * 2);
    mark({x, y});
  }
}

bool Occupancy::rowFree(Point at, std::size_t length) const {
  for (std::size_t i = 0; i < length; ++i) {
    if (taken({at.x + static_cast<long long>(i), at.y})) return false;
  }
  return true;
}

void Occupancy::markRow(Point at, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) mark({at.x + static_cast<long long>(i), at.y});
}

bool Occupancy::rowsFree(Point at, const std::vector<std::size_t>& lengths) const {
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    if (!rowFree({at.x, at.y + static_cast<long long>(i)}, lengths[i])) return false;
  }
  return true;
}

std::optional<Point> nearestFreeRows(const Occupancy& occupied, Point wanted,
                                     const std::vector<std::size_t>& lengths, long long reach) {
  if (occupied.rowsFree(wanted, lengths)) return wanted;
  // Ring by ring outwards; within a ring the nearest first, below before above and right
  // before left where two are as near.
  std::vector<Point> ring;
  for (long long r = 1; r <= reach; ++r) {
    ring.clear();
    for (long long dy = -r; dy <= r; ++dy) {
      for (long long dx = -2 * r; dx <= 2 * r; ++dx) {
        // Keeps only the ring's border: its top and bottom rows in full, and elsewhere the two
        // outer columns on each side. With r = 1 that is 10 cells on the outer rows and 4 on the
        // middle one.
        if (std::llabs(dy) != r && std::llabs(dx) < 2 * r - 1) continue;
        ring.push_back({dx, dy});
      }
    }
    // A row counts twice a column, so (0, 1) costs 4 and (2, 0) costs 4 as well.
    auto cost = [](Point d) { return 4 * d.y * d.y + d.x * d.x; };
    std::stable_sort(ring.begin(), ring.end(), [&](Point a, Point b) {
      if (cost(a) != cost(b)) return cost(a) < cost(b);
      if (a.y != b.y) return a.y > b.y;
      return a.x > b.x;
    });
    for (const Point& d : ring) {
      const Point p{wanted.x + d.x, wanted.y + d.y};
      if (occupied.rowsFree(p, lengths)) return p;
    }
  }
  return std::nullopt;
}

std::vector<std::string> textRows(std::string_view text) {
  std::vector<std::string> rows(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The two characters backslash and n start a new row; a doubled backslash yields one.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      rows.emplace_back();
      ++i;
    } else if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
      rows.back() += '\\';
      ++i;
    } else {
      rows.back() += text[i];
    }
  }
  std::string& first = rows.front();
  const std::size_t start = first.find_first_not_of(' ');
  // Only the first row loses its marker, and only when blanks alone come before it.
  if (start != std::string::npos && (first[start] == '!' || first[start] == ';')) {
    first.erase(0, start + 1);
  }
  while (!rows.empty() && trim(rows.back()).empty()) rows.pop_back();
  for (std::string& row : rows) {
    while (!row.empty() && (row.back() == ' ' || row.back() == '\r')) row.pop_back();
  }
  return rows;
}

}  // namespace ombrex::ascfit
