// What the recovery file costs the window at 65,536 lines: the part that runs on the window's
// thread when its delay ends (taking the drawing's text and handing it to the writer), against
// the whole write with its flush to disk as it ran before on the same thread, and the check
// whether anything is unsaved that every change of the list makes. Runs on Qt's offscreen
// platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <random>

#include "app/main_window.h"
#include "bench_window.h"
#include "document/command.h"

namespace ombrex {
std::unique_ptr<MainWindow> form;
namespace {

CommandList largeDrawing() {
  std::mt19937 random(2027);
  auto number = [&](int below) { return static_cast<int>(random() % below); };
  CommandList lines;
  while (lines.size() < kMaxReplayLines) {
    const int x = number(190), y = number(66);
    if (number(2) == 0) {
      lines.push_back(formatComp(1 + number(20), 1 + number(4), x, y, number(2), "R"));
    } else {
      lines.push_back(formatText("R" + std::to_string(number(100)) + " 4k7", x, y));
    }
  }
  return lines;
}

// A window whose whole drawing is unsaved, as after a restore.
MainWindow& window() {
  if (!form) {
    form = openLargeWindow();
    form->editor().restoreDrawing(largeDrawing());
    form->recoveryFile().waitForWrites();
    QApplication::processEvents();
  }
  return *form;
}

void BM_RecoveryWriteOnTheWindowThread(benchmark::State& state) {
  RecoveryFile& recovery = window().recoveryFile();
  for (auto _ : state) {
    recovery.writeInBackground();
    state.PauseTiming();
    recovery.waitForWrites();
    state.ResumeTiming();
  }
  state.counters["lines"] = static_cast<double>(form->document().commands().size());
}
BENCHMARK(BM_RecoveryWriteOnTheWindowThread)->Unit(benchmark::kMillisecond);

// The baseline: the same write done whole on the window's thread.
void BM_RecoveryWriteWholeBaseline(benchmark::State& state) {
  RecoveryFile& recovery = window().recoveryFile();
  for (auto _ : state) recovery.write();
}
BENCHMARK(BM_RecoveryWriteWholeBaseline)->Unit(benchmark::kMillisecond);

// After a change the list is compared with the saved one once: the worst case, two equal lists.
void BM_UnsavedCheckOfEqualLists(benchmark::State& state) {
  const CommandList saved = largeDrawing();
  const CommandList current = saved;
  for (auto _ : state) benchmark::DoNotOptimize(saved == current);
}
BENCHMARK(BM_UnsavedCheckOfEqualLists)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ombrex

int main(int argc, char** argv) {
  return ombrex::runWindowBenchmarks(argc, argv, ombrex::form);
}
