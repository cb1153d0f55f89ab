// What one change costs the window at 65,536 lines with View > Unicode lines on, against off:
// a stamp by a press, from the event to Qt's repaint of what changed, and with the view on the
// drawing's look made again from the circuit model after it. Beside it the parts of that:
// reading the model and making the look from it. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "app/drawing_surface.h"
#include "app/main_window.h"
#include "base/file_io.h"
#include "bench_window.h"
#include "circuit/pin_table.h"
#include "circuit/unicode_lines.h"
#include "document/circuit_file.h"
#include "floor/large_list.h"

namespace ombrex {
std::unique_ptr<MainWindow> form;
namespace {

// The replay benchmarks' list, one line short of the limit so the stamp fits.
MainWindow& window() {
  if (!form) {
    form = openLargeWindow();
    const CircuitRead file = readCircuitFile(bench::largeListFile());
    CommandList lines;
    for (std::size_t i = 0; i + 1 < file.commands.size(); ++i) lines.push_back(file.commands[i]);
    form->editor().openCircuit(lines);
    QApplication::processEvents();
  }
  return *form;
}

void showUnicode(MainWindow& f, bool shown) {
  f.setUnicodeLinesShown(shown);
  QApplication::processEvents();
}

// The press the user makes and what they wait for: the stamp painted. With the view on the look
// follows after the paint, measured apart below. The undo between presses is not timed.
void stamp(benchmark::State& state, bool unicode, bool withLook) {
  MainWindow& f = window();
  showUnicode(f, unicode);
  const CellMetrics m = f.document().metrics;
  f.editor().chooseSymbolFromList(0);
  for (auto _ : state) {
    f.surfacePressed(Qt::LeftButton, 100 * m.width + 1, 30 * m.height + 1);
    // Qt's paint of what changed; the look waits in the queue behind it.
    QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    if (withLook) QApplication::processEvents();
    state.PauseTiming();
    QApplication::processEvents();
    f.undo();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  showUnicode(f, false);
  state.counters["lines"] = static_cast<double>(f.document().commands().size() + 1);
}
void BM_StampPainted(benchmark::State& state) {
  stamp(state, state.range(0) != 0, false);
}
// A fixed count: with the view on, each press leaves a look to make outside the timing, which
// would otherwise run for thousands of presses.
BENCHMARK(BM_StampPainted)
    ->ArgName("unicode")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

// The same up to the look shown around the stamp.
void BM_StampAndLook(benchmark::State& state) {
  stamp(state, true, true);
}
BENCHMARK(BM_StampAndLook)->Iterations(60)->Unit(benchmark::kMillisecond);

// The parts of the look: the circuit model read, as after every change, and the look made
// from it.
const PinTable& pins() {
  static const PinTable table =
      parsePinTable(readFile(std::string(OMBREX_DATA) + "/pins.ini").bytes).table;
  return table;
}

void BM_ModelOfTheLargeDrawing(benchmark::State& state) {
  MainWindow& f = window();
  for (auto _ : state) benchmark::DoNotOptimize(readCircuit(f.document(), pins()).nets.size());
}
BENCHMARK(BM_ModelOfTheLargeDrawing)->Unit(benchmark::kMillisecond);

void BM_LookFromTheModel(benchmark::State& state) {
  MainWindow& f = window();
  const Circuit circuit = readCircuit(f.document(), pins());
  for (auto _ : state) {
    benchmark::DoNotOptimize(unicodeLook(circuit, f.document().grid(), true).characters.data());
  }
}
BENCHMARK(BM_LookFromTheModel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ombrex

int main(int argc, char** argv) {
  return ombrex::runWindowBenchmarks(argc, argv, ombrex::form);
}
