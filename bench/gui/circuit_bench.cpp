// The net under the mouse: one move of the pointer from one net onto another, from the event to
// painted pixels, at 200 x 70 on Qt's offscreen platform; and what reading the model once after
// a change costs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <memory>
#include <string>

#include "app/circuit_tools.h"
#include "app/drawing_surface.h"
#include "app/main_window.h"
#include "bench_window.h"
#include "document/document.h"

namespace ombrex {
std::unique_ptr<MainWindow> form;
namespace {

// Two combs whose teeth take turns down the whole drawing: net A's rows joined on the left,
// net B's on the right. A move from one to the other repaints both, about 14,000 cells: the
// most one move can ask.
CommandList combs() {
  CommandList list;
  list.push_back("line:0,0,1,0,67");
  list.push_back("line:0,199,3,199,69");
  for (int row = 1; row < kGridRows; row += 4) {
    list.push_back("line:0,1," + std::to_string(row) + ",197," + std::to_string(row));
    if (row + 2 < kGridRows) {
      list.push_back("line:0,2," + std::to_string(row + 2) + ",198," + std::to_string(row + 2));
    }
  }
  return list;
}

// The shipped transistor amplifier's kind of drawing: parts with short nets, repeated over the
// drawing (a part and its wires every 20 columns and 14 rows).
CommandList parts() {
  CommandList list;
  for (int x = 2; x + 18 < kGridColumns; x += 20) {
    for (int y = 1; y + 12 < kGridRows; y += 14) {
      const auto at = [&](int dx, int dy) {
        return std::to_string(x + dx) + "," + std::to_string(y + dy);
      };
      list.push_back("comp:1,1," + at(0, 2) + ",n,Resistor (res)");
      list.push_back("line:0," + at(4, 0) + "," + at(4, 1));
      list.push_back("line:0," + at(4, 1) + "," + at(16, 1));
      list.push_back("line:0," + at(4, 8) + "," + at(4, 11));
      list.push_back("line:0," + at(4, 11) + "," + at(16, 11));
    }
  }
  return list;
}

MainWindow& window() {
  if (!form) {
    form = openLargeWindow();
    form->circuitTools()->setNetShown(true);
  }
  return *form;
}

void draw(MainWindow& f, CommandList lines) {
  f.document().replace(std::move(lines));
  QApplication::processEvents();
}

void moveTo(MainWindow& f, Cell cell) {
  const CellMetrics m = f.surface()->zoomedCell();
  const QPointF at(cell.column * m.width + m.width / 2, cell.row * m.height + m.height / 2);
  QMouseEvent move(QEvent::MouseMove, at, f.surface()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(f.surface(), &move);
}

// "Painted" two ways, as the surface's benchmark does: the handler and the paint of the changed
// cells onto a window-sized image; and through Qt's repaint machinery and the platform's flush.
enum class Through { OurPaint, QtRepaint };

void moveBetween(benchmark::State& state, CommandList lines, Cell a, Cell b, Through through) {
  MainWindow& f = window();
  draw(f, std::move(lines));
  moveTo(f, a);
  QApplication::processEvents();
  if (f.circuitTools()->overlay().net().empty()) state.SkipWithError("no net under the pointer");
  // Each move repaints the cells of the net it leaves and of the one it enters.
  const CellMetrics m = f.surface()->zoomedCell();
  QRegion both;
  for (const Cell at : {b, a}) {
    for (const CellRect& run : f.circuitTools()->overlay().net())
      both += CircuitOverlay::cellsRect(run, m);
    moveTo(f, at);
  }
  QApplication::processEvents();
  QImage image(f.surface()->size(), QImage::Format_RGB32);
  int step = 0;
  for (auto _ : state) {
    moveTo(f, ++step % 2 ? b : a);
    if (through == Through::QtRepaint) {
      QApplication::processEvents();
    } else {
      QPainter p(&image);
      f.surface()->paintRegion(p, both);
    }
  }
  QApplication::processEvents();
}

void BM_NetUnderTheMouseCombs(benchmark::State& state, Through through) {
  moveBetween(state, combs(), {50, 1}, {50, 3}, through);
}
BENCHMARK_CAPTURE(BM_NetUnderTheMouseCombs, OurPaint, Through::OurPaint)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NetUnderTheMouseCombs, QtRepaint, Through::QtRepaint)
    ->Unit(benchmark::kMicrosecond);

void BM_NetUnderTheMouseParts(benchmark::State& state, Through through) {
  moveBetween(state, parts(), {10, 2}, {10, 12}, through);
}
BENCHMARK_CAPTURE(BM_NetUnderTheMouseParts, OurPaint, Through::OurPaint)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NetUnderTheMouseParts, QtRepaint, Through::QtRepaint)
    ->Unit(benchmark::kMicrosecond);

// The first move after a change: the model of the whole drawing is read again.
void BM_ModelAfterAChange(benchmark::State& state) {
  MainWindow& f = window();
  draw(f, parts());
  CircuitTools& tools = *f.circuitTools();
  const CommandList drawn = f.document().commands();
  for (auto _ : state) {
    // A new revision of the same drawing, so the model is read again.
    state.PauseTiming();
    f.document().replace(drawn, Step::Reset);
    state.ResumeTiming();
    benchmark::DoNotOptimize(tools.circuit().nets.size());
  }
}
BENCHMARK(BM_ModelAfterAChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ombrex

int main(int argc, char** argv) {
  return ombrex::runWindowBenchmarks(argc, argv, ombrex::form);
}
