/*
 * Finds which drawn part a text that reads as a reference names, by its nearness to part blocks.
 * add files each block under the 16 x 16 square of its top left corner, so claimant scans only the
 * squares that can hold a block within two cells of the text. namesOwner takes a label's first
 * word and its span and asks claimant.
 */
#include "import/asc_claims.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "circuit/wire_table.h"
#include "symbols/symbol_table.h"

namespace ombrex::ascfit {
namespace {

constexpr long long kSquare = 16;

long long squareOf(long long v) {
  // Rounds toward minus infinity, so -1 and -16 fall in square -1 and -17 in square -2.
  return v >= 0 ? v / kSquare : -((-v + kSquare - 1) / kSquare);
}

}  // namespace

void PartClaims::add(int part, Point corner) {
  squares_[{squareOf(corner.x), squareOf(corner.y)}].push_back(blocks_.size());
  blocks_.push_back({part, corner});
}

int PartClaims::claimant(long long row, long long left, long long right) const {
  // The best key and whether another part shares it: a tie names whichever comes first.
  std::pair<long long, long long> best{3, 0};
  int found = -1;
  bool tie = false;
  // Blocks within two cells: their top left cell at most a block and two cells before.
  for (long long x = squareOf(left - kBlockColumns - 2); x <= squareOf(right + 2); ++x) {
    for (long long y = squareOf(row - kBlockRows - 2); y <= squareOf(row + 2); ++y) {
      const auto it = squares_.find({x, y});
      if (it == squares_.end()) continue;
      for (const std::size_t b : it->second) {
        const auto& [part, c] = blocks_[b];
        const long long boxRight = c.x + kBlockColumns - 1, boxBottom = c.y + kBlockRows - 1;
        const long long dx = std::max({0LL, c.x - right, left - boxRight});
        const long long dy = std::max({0LL, c.y - row, row - boxBottom});
        // The first key is the gap between text and box in cells, the larger axis counting, and 0
        // when they overlap; starting best at 3 accepts only gaps up to 2. The second is the
        // distance of the centres: the column part is taken from doubled sums and the row part is
        // doubled from a rounded-down centre, so both count alike.
        const std::pair<long long, long long> key{std::max(dx, dy),
                                                  std::llabs((c.x + boxRight) - (left + right)) +
                                                      2 * std::llabs((c.y + boxBottom) / 2 - row)};
        if (key < best) {
          best = key;
          found = part;
          tie = false;
        } else if (key == best && part != found) {
          tie = true;
        }
      }
    }
  }
  // Two parts at the best key give -2, which differs from -1 and from every part number.
  return tie ? -2 : found;
}

bool PartClaims::namesOwner(std::string_view text, Point at, int owner) const {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return true;
  const std::size_t end = text.find(' ', start);
  // Blank text, or a first word that does not read as a reference, names nobody and passes.
  if (!circuit_cells::readsAsReference(text.substr(start, end - start))) return true;
  const std::size_t last = text.find_last_not_of(' ');
  return claimant(at.y, at.x + static_cast<long long>(start),
                  at.x + static_cast<long long>(last)) == owner;
}

}  // namespace ombrex::ascfit
