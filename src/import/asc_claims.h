#pragma once

#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "import/asc_schematic.h"

namespace ombrex::ascfit {

// Which drawn part a text that reads as a reference would name, as the circuit model reads it:
// the part whose block is nearest (within two cells, then by the distance of the centres). A
// label placed where another part is nearer names that part instead of its own.
class PartClaims {
 public:
  // A part's block of 9 x 6 cells with its top left cell at `corner`.
  void add(int part, Point corner);
  // The part a text on `row` from column `left` to `right` names; -1 for none.
  int claimant(long long row, long long left, long long right) const;
  // Whether a label row at `at` names part `owner` (-1: no part) or does not read as a
  // reference at all.
  bool namesOwner(std::string_view text, Point at, int owner) const;

 private:
  std::map<std::pair<long long, long long>, std::vector<std::size_t>> squares_;
  std::vector<std::pair<int, Point>> blocks_;
};

}  // namespace ombrex::ascfit
