#include "import/asc_gates.h"

#include <algorithm>

#include "symbols/symbol_table.h"

namespace ombrex::ascfit {

std::optional<GatePlacement> placeGate(const std::vector<std::optional<BlockCell>>& terminals,
                                       std::vector<Point> ends, bool pointsRight) {
  if (terminals.size() < 2 || ends.size() != terminals.size()) return std::nullopt;
  if (std::any_of(terminals.begin(), terminals.end(), [](const auto& t) { return !t; })) {
    return std::nullopt;
  }
  // The output is the end furthest the way the gate points, alone there.
  std::sort(ends.begin(), ends.end(),
            [&](Point a, Point b) { return pointsRight ? a.x > b.x : a.x < b.x; });
  const Point output = ends.front();
  std::vector<Point> inputs(ends.begin() + 1, ends.end());
  if (inputs.front().x == output.x) return std::nullopt;
  std::sort(inputs.begin(), inputs.end(), [](Point a, Point b) { return a.y < b.y; });
  GatePlacement placed;
  placed.mirrored = !pointsRight;
  // A mirrored block has its columns the other way round.
  auto column = [&](const BlockCell& t) {
    return pointsRight ? t.column : kBlockColumns - 1 - t.column;
  };
  const BlockCell out = *terminals.back();
  placed.corner = {output.x - column(out), output.y - out.row};
  // Every input end outside the block on its own side, so no lead runs through the body.
  for (const Point& in : inputs) {
    if (pointsRight ? in.x >= placed.corner.x : in.x <= placed.corner.x + kBlockColumns - 1) {
      return std::nullopt;
    }
  }
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const BlockCell t = *terminals[i];
    placed.leads.push_back({{placed.corner.x + column(t), placed.corner.y + t.row}, inputs[i]});
  }
  placed.leads.push_back({output, output});
  return placed;
}

}  // namespace ombrex::ascfit
