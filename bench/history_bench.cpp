// What the undo history holds after 1,000 actions on a 65,536-line drawing: appended lines, and
// selection moves that rewrite lines spread over the whole list.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <string>

#include "document/command.h"
#include "document/document.h"

namespace ombrex {
namespace {

// Resident memory of the process in bytes.
double residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0;
}

CommandList largeList(std::size_t lines) {
  CommandList list;
  for (std::size_t i = 0; list.size() < lines; ++i) {
    const int x = static_cast<int>(i * 7 % 190), y = static_cast<int>(i * 13 % 66);
    list.push_back(i % 2 ? formatText("R" + std::to_string(i % 100) + " 4k7", x, y)
                         : formatTwoPoint(CommandKind::Line, 'o', x, y, x + 8, y));
  }
  return list;
}

void BM_HistoryOfAppends(benchmark::State& state) {
  for (auto _ : state) {
    Document document;
    document.setActiveSize(200, 70);
    document.replace(largeList(kMaxReplayLines - History::kMaxSteps), Step::Reset);
    const double before = residentBytes();
    for (int step = 0; step < static_cast<int>(History::kMaxSteps); ++step) {
      document.append({formatChar('+', step % 200, step % 70)});
    }
    state.counters["steps"] = static_cast<double>(document.history().steps());
    state.counters["historyMB"] = static_cast<double>(document.history().memoryBytes()) / 1e6;
    state.counters["residentGrowthMB"] = (residentBytes() - before) / 1e6;
  }
}
BENCHMARK(BM_HistoryOfAppends)->Unit(benchmark::kMillisecond)->Iterations(1);

// Each step rewrites 16 lines spread from the top to the bottom of the list, the worst shape a
// selection move can have.
void BM_HistoryOfSpreadRewrites(benchmark::State& state) {
  for (auto _ : state) {
    Document document;
    document.setActiveSize(200, 70);
    document.replace(largeList(kMaxReplayLines), Step::Reset);
    const double before = residentBytes();
    std::mt19937 random(7);
    for (int step = 0; step < static_cast<int>(History::kMaxSteps); ++step) {
      CommandList moved = document.commands();
      for (int k = 0; k < 16; ++k) {
        moved.replace(random() % moved.size(), formatChar('#', step % 200, k));
      }
      document.replace(std::move(moved));
    }
    state.counters["steps"] = static_cast<double>(document.history().steps());
    state.counters["historyMB"] = static_cast<double>(document.history().memoryBytes()) / 1e6;
    state.counters["residentGrowthMB"] = (residentBytes() - before) / 1e6;
  }
}
BENCHMARK(BM_HistoryOfSpreadRewrites)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace ombrex
