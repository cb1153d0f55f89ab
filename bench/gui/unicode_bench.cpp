// What one change costs the window at 65,536 lines with View > Unicode lines on, against off:
// a stamp by a press, from the event to Qt's repaint of what changed, with the drawing's look
// made again from the circuit model when the view is on. Beside it the parts of that: reading
// the model and making the look from it. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "app/circuit_tools.h"
#include "app/drawing_surface.h"
#include "app/main_window.h"
#include "bench_window.h"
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

// The press the user makes and what they wait for: the stamp shown, its neighbours in their new
// look when the view is on. The undo between presses is not timed.
void BM_StampThroughWindow(benchmark::State& state) {
  MainWindow& f = window();
  showUnicode(f, state.range(0) != 0);
  const CellMetrics m = f.document().metrics;
  f.editor().chooseSymbolFromList(0);
  for (auto _ : state) {
    f.surfacePressed(Qt::LeftButton, 100 * m.width + 1, 30 * m.height + 1);
    QApplication::processEvents();
    state.PauseTiming();
    f.undo();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  showUnicode(f, false);
  state.counters["lines"] = static_cast<double>(f.document().commands.size() + 1);
}
BENCHMARK(BM_StampThroughWindow)->ArgName("unicode")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The circuit model read once, as after every change.
void BM_ModelOfTheLargeDrawing(benchmark::State& state) {
  MainWindow& f = window();
  for (auto _ : state) {
    ++f.document().revision;
    benchmark::DoNotOptimize(f.circuitTools()->circuit().nets.size());
  }
}
BENCHMARK(BM_ModelOfTheLargeDrawing)->Unit(benchmark::kMillisecond);

// The look made from a model already read.
void BM_LookFromTheModel(benchmark::State& state) {
  MainWindow& f = window();
  const Circuit& circuit = f.circuitTools()->circuit();
  for (auto _ : state) {
    benchmark::DoNotOptimize(unicodeLook(circuit, f.document().grid, true).characters.data());
  }
}
BENCHMARK(BM_LookFromTheModel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ombrex

int main(int argc, char** argv) {
  return ombrex::runWindowBenchmarks(argc, argv, ombrex::form);
}
