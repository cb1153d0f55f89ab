/*
 * Geometry for the LTspice sheet: a point-on-segment test, the eight turns of a symbol, and a
 * Sheet that indexes wires and points by net so an exporter can ask whether something new would
 * touch another net. Points are kept in two ordered maps, by x then y and by y then x, so the
 * points along one vertical or horizontal line form a single contiguous range.
 */
#include "export/asc_sheet.h"

#include <algorithm>

namespace ombrex::ascsheet {

// p is on segment ab when the cross product is zero (collinear) and p lies inside the bounding
// box; the end points count.
bool onSegment(Pt p, Pt a, Pt b) {
  const long long cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  return cross == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
         std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

// Tokens 1 to 3 turn by quarter turns, so (16, 0) under 1 becomes (0, 16); tokens 4 to 7 are 0 to
// 3 followed by negating x. Any other token leaves the point unchanged.
Pt orient(Pt o, std::size_t token) {
  switch (token) {
    case 1:
      return {-o.y, o.x};
    case 2:
      return {-o.x, -o.y};
    case 3:
      return {o.y, -o.x};
    case 4:
      return {-o.x, o.y};
    case 5:
      return {o.y, o.x};
    case 6:
      return {o.x, -o.y};
    case 7:
      return {-o.y, -o.x};
    default:
      return o;
  }
}

void Sheet::addPoint(Pt p, int net) {
  byX_.emplace(p, net);
  byY_.emplace(Pt{p.y, p.x}, net);
}

void Sheet::addSegment(Pt a, Pt b, int net) {
  const std::size_t index = segments_.size();
  segments_.push_back({a, b, net});
  // A zero-length segment is filed under byRow_.
  if (a.y == b.y) {
    byRow_.emplace(a.y, index);
  } else if (a.x == b.x) {
    byColumn_.emplace(a.x, index);
  } else {
    slanted_.push_back(index);
  }
  addPoint(a, net);
  addPoint(b, net);
}

bool Sheet::pointClashes(Pt p, int net) const {
  const auto [from, to] = byX_.equal_range(p);
  for (auto it = from; it != to; ++it) {
    if (it->second != net) return true;
  }
  const auto clashes = [&](std::size_t index) {
    const Segment& s = segments_[index];
    return s.net != net && onSegment(p, s.a, s.b);
  };
  for (auto [it, end] = byRow_.equal_range(p.y); it != end; ++it) {
    if (clashes(it->second)) return true;
  }
  for (auto [it, end] = byColumn_.equal_range(p.x); it != end; ++it) {
    if (clashes(it->second)) return true;
  }
  return std::any_of(slanted_.begin(), slanted_.end(), clashes);
}

// Treats ab as axis-aligned: vertical when the x values match, otherwise horizontal at a.y. Only
// points of other nets from a to b count, not the interiors of segments that cross it.
bool Sheet::wireClashes(Pt a, Pt b, int net) const {
  const bool vertical = a.x == b.x;
  const auto& points = vertical ? byX_ : byY_;
  const long long fixed = vertical ? a.x : a.y;
  const long long low = vertical ? std::min(a.y, b.y) : std::min(a.x, b.x);
  const long long high = vertical ? std::max(a.y, b.y) : std::max(a.x, b.x);
  for (auto it = points.lower_bound({fixed, low});
       it != points.end() && it->first.x == fixed && it->first.y <= high; ++it) {
    if (it->second != net) return true;
  }
  return false;
}

}  // namespace ombrex::ascsheet
