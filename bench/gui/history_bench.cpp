// Undo and redo at the end of a 65,536-line drawing, through the window's actions with painting,
// against the undo that removes the last line and replays the whole list (measured in the same
// run). Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <random>

#include "app/drawing_surface.h"
#include "app/main_window.h"
#include "base/language_file.h"
#include "bench_window.h"
#include "document/command.h"

namespace ombrex {
std::unique_ptr<MainWindow> form;
namespace {

// A mixed list like a large drawing, one line short of the limit; the benchmark's own action is
// the last line.
CommandList largeList() {
  std::mt19937 random(2026);
  auto number = [&](int below) { return static_cast<int>(random() % below); };
  CommandList lines;
  while (lines.size() < kMaxReplayLines - 1) {
    const int x = number(190), y = number(66);
    switch (number(6)) {
      case 0:
        lines.push_back(formatComp(1 + number(20), 1 + number(4), x, y, number(2), "R"));
        break;
      case 1:
        lines.push_back(formatText("R" + std::to_string(number(100)) + " 4k7", x, y));
        break;
      case 2:
        lines.push_back(formatChar(static_cast<std::uint8_t>(33 + number(90)), x, y));
        break;
      case 3:
        lines.push_back(formatTwoPoint(CommandKind::Rect, 0, x, y, x + 5, y + 3));
        break;
      case 4:
        lines.push_back(formatTwoPoint(CommandKind::Line, 'o', x, y, x + 8, y));
        break;
      default:
        lines.push_back(formatTwoPoint(CommandKind::MagLine, 1, x, y, x + 6, y + 3));
        break;
    }
  }
  return lines;
}

MainWindow& window() {
  if (!form)
    form = [] {
      auto f = openLargeWindow();
      f->editor().openCircuit(largeList());
      QApplication::processEvents();
      return f;
    }();
  return *form;
}

// One stamp at the end of the list: the step undo and redo work on.
void stampOnce(MainWindow& form) {
  const CellMetrics m = form.document().metrics;
  form.editor().chooseSymbolFromList(0);
  form.surfacePressed(Qt::LeftButton, 100 * m.width + 1, 30 * m.height + 1);
  QApplication::processEvents();
}

void BM_UndoThroughWindow(benchmark::State& state) {
  MainWindow& form = window();
  stampOnce(form);
  for (auto _ : state) {
    form.undo();
    QApplication::processEvents();  // Qt's repaint of what changed
    state.PauseTiming();
    form.redo();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  form.undo();
  state.counters["lines"] = static_cast<double>(form.document().commands().size() + 1);
}
BENCHMARK(BM_UndoThroughWindow)->Unit(benchmark::kMillisecond);

void BM_RedoThroughWindow(benchmark::State& state) {
  MainWindow& form = window();
  stampOnce(form);
  for (auto _ : state) {
    state.PauseTiming();
    form.undo();
    QApplication::processEvents();
    state.ResumeTiming();
    form.redo();
    QApplication::processEvents();
  }
  form.undo();
}
BENCHMARK(BM_RedoThroughWindow)->Unit(benchmark::kMillisecond);

// The baseline: remove the last line and replay the whole list, painted the same way.
void BM_UndoByFullReplayBaseline(benchmark::State& state) {
  MainWindow& form = window();
  stampOnce(form);
  Document& document = form.document();
  CommandList shorter = document.commands();
  shorter.pop_back();
  const CommandList whole = document.commands();
  for (auto _ : state) {
    state.PauseTiming();
    document.replace(whole, Step::Reset);
    state.ResumeTiming();
    // The list one line short, drawn afresh: what undo did before it kept grids.
    document.replace(shorter, Step::Reset);
    form.surface()->sync();
    QApplication::processEvents();
  }
  // The stamp goes again, so the next run of this benchmark starts one line short of the limit.
  form.undo();
}
BENCHMARK(BM_UndoByFullReplayBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ombrex

int main(int argc, char** argv) {
  return ombrex::runWindowBenchmarks(argc, argv, ombrex::form);
}
