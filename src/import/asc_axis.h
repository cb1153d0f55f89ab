#pragma once

#include <vector>

namespace ombrex::ascfit {

// Where LTspice coordinates of one axis land in cells: the scale, stretched where it must be so
// that no two coordinates that matter share a cell and every part's pins lie at least as far
// apart as the leads of its drawn symbol. The map keeps the order of the coordinates, so wires
// that meet in the schematic meet in the drawing and no others do.
class AxisMap {
 public:
  // A part's need: the cell of `high` at least `cells` after the cell of `low` (low < high).
  struct Gap {
    long long low = 0;
    long long high = 0;
    long long cells = 0;
  };
  AxisMap() = default;
  AxisMap(std::vector<long long> coordinates, const std::vector<Gap>& gaps, long long units);

  // The cell of any coordinate: a key's own, else moved as the key before it was.
  long long operator()(long long v) const;

 private:
  long long units_ = 1;
  std::vector<long long> keys_;
  std::vector<long long> cells_;
};

// v / s to the nearest integer, halves to even, for s > 0.
long long scaled(long long v, long long s);

}  // namespace ombrex::ascfit
