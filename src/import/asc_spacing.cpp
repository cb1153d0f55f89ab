#include "import/asc_spacing.h"

#include <algorithm>
#include <map>
#include <optional>

namespace ombrex::ascfit {
namespace {

// Blocks are 9 x 6 cells: one of 16 cells holds a block's low corner, and two blocks that meet
// lie in neighbouring squares.
constexpr long long kSquare = 16;

long long squareOf(long long v) {
  return v >= 0 ? v / kSquare : -((-v + kSquare - 1) / kSquare);
}

// The cells the block after `a` on one axis must move to leave a free cell between them; none
// when the anchors do not lie in the blocks' order.
std::optional<long long> need(long long anchorA, long long lowA, long long highA, long long anchorB,
                              long long lowB, long long highB) {
  if (anchorA == anchorB) return std::nullopt;
  if (anchorA > anchorB) return need(anchorB, lowB, highB, anchorA, lowA, highA);
  if (lowA + highA > lowB + highB) return std::nullopt;
  return highA + 2 - lowB;
}

}  // namespace

SpacingGaps gapsBetweenBlocks(const std::vector<BlockSpan>& spans, const AxisMap& x,
                              const AxisMap& y) {
  std::map<std::pair<long long, long long>, std::vector<std::size_t>> squares;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    squares[{squareOf(spans[i].low.x), squareOf(spans[i].low.y)}].push_back(i);
  }
  SpacingGaps gaps;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const BlockSpan& a = spans[i];
    const long long sx = squareOf(a.low.x), sy = squareOf(a.low.y);
    for (long long dx = -1; dx <= 1; ++dx) {
      for (long long dy = -1; dy <= 1; ++dy) {
        const auto found = squares.find({sx + dx, sy + dy});
        if (found == squares.end()) continue;
        for (const std::size_t j : found->second) {
          if (j <= i) continue;
          const BlockSpan& b = spans[j];
          // Apart already: a free cell between the inks on either axis.
          if (a.high.x + 1 < b.low.x || b.high.x + 1 < a.low.x || a.high.y + 1 < b.low.y ||
              b.high.y + 1 < a.low.y) {
            continue;
          }
          const auto nx = need(a.anchor.x, a.low.x, a.high.x, b.anchor.x, b.low.x, b.high.x);
          const auto ny = need(a.anchor.y, a.low.y, a.high.y, b.anchor.y, b.low.y, b.high.y);
          if (!nx && !ny) continue;
          // A row is about two columns tall: a row of stretch costs as much as two columns.
          const bool alongX = nx && (!ny || *nx <= 2 * *ny);
          const auto [lowAnchor, highAnchor] =
              alongX ? std::minmax(a.anchor.x, b.anchor.x) : std::minmax(a.anchor.y, b.anchor.y);
          const AxisMap& axis = alongX ? x : y;
          const long long cells = axis(highAnchor) - axis(lowAnchor) + (alongX ? *nx : *ny);
          (alongX ? gaps.x : gaps.y).push_back({lowAnchor, highAnchor, cells});
        }
      }
    }
  }
  return gaps;
}

}  // namespace ombrex::ascfit
