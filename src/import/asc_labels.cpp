#include "import/asc_labels.h"

#include <algorithm>

namespace ombrex::ascfit {
namespace {

// How far from its part or point a label may go looking for free cells.
constexpr long long kLabelReach = 8;

}  // namespace

void LabelPlacer::placeRow(const std::string& text, const std::vector<Point>& candidates,
                           long long gap, std::optional<int> owner) {
  if (text.empty() || candidates.empty()) return;
  const std::size_t length = text.size();
  // Free cells before and after the row first, so two labels do not run together.
  for (const long long pad : {2, 1, 0, -1}) {
    if (pad < 0 && !owner) break;
    for (long long d = 0; d <= kLabelReach; ++d) {
      for (const Point& c : candidates) {
        const Point moves[] = {{0, d}, {0, -d}, {d, 0}, {-d, 0}};
        for (const Point& m : moves) {
          const Point p{c.x + m.x, c.y + m.y};
          // The last round lets a label name another part rather than leave it unplaced.
          const bool named = pad < 0 || !owner || claims_.namesOwner(text, p, *owner);
          if (labelFits(p, length, std::max(pad, 0LL), gap) && named) {
            commitRow(text, p);
            return;
          }
          if (d == 0) break;
        }
      }
    }
  }
  ++layout_.crowded;
  commitRow(text, candidates.front());
}

bool LabelPlacer::labelFits(Point p, std::size_t length, long long pad, long long gap) const {
  const long long near = std::min(pad, gap);
  return occupied_.rowFree({p.x - near, p.y}, length + 2 * near) &&
         labels_.rowFree({p.x - pad, p.y}, length + 2 * pad);
}

void LabelPlacer::commitRow(const std::string& text, Point p) {
  layout_.rows.push_back({text, p, true});
  occupied_.markRow(p, text.size());
  labels_.markRow(p, text.size());
  layout_.take(p);
  layout_.take({p.x + std::min<long long>(text.size(), kTextExtent) - 1, p.y});
}

void LabelPlacer::placeGroup(const LabelGroup& p) {
  if (p.rows.empty()) return;
  std::size_t width = 0;
  for (const std::string& row : p.rows) width = std::max(width, row.size());
  const long long w = static_cast<long long>(width);
  const long long n = static_cast<long long>(p.rows.size());
  const long long midY = (p.ink.low.y + p.ink.high.y) / 2;
  const long long midX = (p.ink.low.x + p.ink.high.x) / 2;
  // Top left cell of the group; a group left of the part ends each row next to it, so the
  // reference stays near its part however long the value is.
  struct Corner {
    Point at;
    bool alignRight = false;
  };
  std::vector<Corner> corners;
  for (long long d = 0; d < kLabelReach; ++d) {
    const Corner right{{p.ink.high.x + 2 + d, midY - (n - 1) / 2}};
    const Corner left{{p.ink.low.x - 1 - d, midY - (n - 1) / 2}, true};
    const Corner above{{midX - (w - 1) / 2, p.ink.low.y - n - d}};
    const Corner below{{midX - (w - 1) / 2, p.ink.high.y + 1 + d}};
    if (p.vertical) {
      corners.insert(corners.end(), {right, left, above, below});
    } else {
      corners.insert(corners.end(), {above, below, right, left});
    }
  }
  auto rowAt = [&p](const Corner& c, long long i) {
    const long long length = static_cast<long long>(p.rows[i].size());
    return Point{c.alignRight ? c.at.x - length : c.at.x, c.at.y + i};
  };
  for (const long long pad : {2, 1, 0}) {
    for (const Corner& c : corners) {
      bool free = true;
      for (long long i = 0; i < n && free; ++i) {
        free = labelFits(rowAt(c, i), p.rows[i].size(), pad) &&
               claims_.namesOwner(p.rows[i], rowAt(c, i), p.owner);
      }
      if (!free) continue;
      for (long long i = 0; i < n; ++i) commitRow(p.rows[i], rowAt(c, i));
      return;
    }
  }
  // No room for the group: each row on its own.
  for (long long i = 0; i < n; ++i) {
    const Point right{p.ink.high.x + 2, midY + i};
    placeRow(p.rows[i],
             {right,
              {p.ink.low.x - 1 - static_cast<long long>(p.rows[i].size()), midY + i},
              {midX, p.ink.low.y - 1 - i},
              {midX, p.ink.high.y + 1 + i}},
             1, p.owner);
  }
}

}  // namespace ombrex::ascfit
