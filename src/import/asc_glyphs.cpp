#include "import/asc_glyphs.h"

#include <algorithm>
#include <unordered_map>

namespace ombrex::ascfit {
namespace {

enum : std::uint8_t { kLeft = 1, kRight = 2, kUp = 4, kDown = 8, kEnd = 16 };

struct PointHash {
  std::size_t operator()(const Point& p) const {
    return std::hash<long long>()(p.x * 1000003LL + p.y);
  }
};

}  // namespace

std::vector<Glyph> wireGlyphs(const std::vector<Segment>& wires) {
  // Only a cell where a wire ends can need a glyph: four wires that pass each other stay a
  // crossing. So the ends are indexed by row and column, and each wire marks the ends it meets.
  std::unordered_map<Point, std::uint8_t, PointHash> cells;
  std::vector<Point> order;  // the cells in the order first met, for a stable output
  std::unordered_map<long long, std::vector<long long>> rows, columns;
  auto straight = [](const Segment& s) { return s.a.x == s.b.x || s.a.y == s.b.y; };
  for (const Segment& s : wires) {
    if (!straight(s)) continue;  // a slanted wire is a direction line
    for (const Point& end : {s.a, s.b}) {
      if (!cells.try_emplace(end, kEnd).second) continue;
      order.push_back(end);
      rows[end.y].push_back(end.x);
      columns[end.x].push_back(end.y);
    }
  }
  for (auto* lines : {&rows, &columns}) {
    for (auto& [line, list] : *lines) std::sort(list.begin(), list.end());
  }
  for (const Segment& s : wires) {
    if (!straight(s) || s.a == s.b) continue;
    const bool across = s.a.y == s.b.y;
    const long long from = across ? std::min(s.a.x, s.b.x) : std::min(s.a.y, s.b.y);
    const long long to = across ? std::max(s.a.x, s.b.x) : std::max(s.a.y, s.b.y);
    const std::vector<long long>& list = across ? rows[s.a.y] : columns[s.a.x];
    for (auto it = std::lower_bound(list.begin(), list.end(), from); it != list.end() && *it <= to;
         ++it) {
      const Point p = across ? Point{*it, s.a.y} : Point{s.a.x, *it};
      const std::uint8_t before = across ? kLeft : kUp, after = across ? kRight : kDown;
      cells[p] |= static_cast<std::uint8_t>((*it > from ? before : 0) | (*it < to ? after : 0));
    }
  }
  std::vector<Glyph> out;
  for (const Point& p : order) {
    const std::uint8_t bits = cells[p];
    const bool across = bits & (kLeft | kRight), along = bits & (kUp | kDown);
    if (!across || !along) continue;
    const int sides = ((bits & kLeft) != 0) + ((bits & kRight) != 0) + ((bits & kUp) != 0) +
                      ((bits & kDown) != 0);
    std::uint8_t ch = '+';
    if (sides == 2) ch = (bits & kDown) ? '.' : '\'';
    out.push_back({p, ch});
  }
  return out;
}

}  // namespace ombrex::ascfit
