#include "import/asc_axis.h"

#include <algorithm>

namespace ombrex::ascfit {

long long scaled(long long v, long long s) {
  long long q = v / s;
  long long r = v % s;
  if (r < 0) {
    r += s;
    --q;
  }
  if (2 * r > s || (2 * r == s && q % 2 != 0)) ++q;
  return q;
}

AxisMap::AxisMap(std::vector<long long> coordinates, const std::vector<Gap>& gaps, long long units)
    : units_(units) {
  std::sort(coordinates.begin(), coordinates.end());
  coordinates.erase(std::unique(coordinates.begin(), coordinates.end()), coordinates.end());
  keys_ = std::move(coordinates);
  cells_.resize(keys_.size());
  auto index = [this](long long v) {
    return static_cast<std::size_t>(std::lower_bound(keys_.begin(), keys_.end(), v) -
                                    keys_.begin());
  };
  // The gaps by their upper key, so one pass from low to high meets each after its lower key.
  std::vector<std::vector<std::pair<std::size_t, long long>>> needs(keys_.size());
  for (const Gap& gap : gaps) {
    const std::size_t high = index(gap.high);
    const std::size_t low = index(gap.low);
    if (high < keys_.size() && low < high && keys_[high] == gap.high && keys_[low] == gap.low) {
      needs[high].push_back({low, gap.cells});
    }
  }
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    long long cell = scaled(keys_[i], units);
    if (i > 0) {
      cell = std::max(cells_[i - 1] + 1, cells_[i - 1] + cell - scaled(keys_[i - 1], units));
    }
    for (const auto& [low, cells] : needs[i]) cell = std::max(cell, cells_[low] + cells);
    cells_[i] = cell;
  }
  // Coordinates crowded far closer than any schematic draws them (not on LTspice's grid) would
  // stretch the drawing beyond any size: such a file keeps the plain scale.
  if (!keys_.empty()) {
    const long long plain = scaled(keys_.back(), units) - scaled(keys_.front(), units);
    if (cells_.back() - cells_.front() > 2 * plain + 64) {
      for (std::size_t i = 0; i < keys_.size(); ++i) cells_[i] = scaled(keys_[i], units);
    }
  }
}

long long AxisMap::operator()(long long v) const {
  const auto after = std::upper_bound(keys_.begin(), keys_.end(), v);
  if (after == keys_.begin()) {
    return keys_.empty() ? scaled(v, units_)
                         : cells_.front() - (scaled(keys_.front(), units_) - scaled(v, units_));
  }
  const std::size_t i = static_cast<std::size_t>(after - keys_.begin()) - 1;
  return cells_[i] + scaled(v, units_) - scaled(keys_[i], units_);
}

}  // namespace ombrex::ascfit
