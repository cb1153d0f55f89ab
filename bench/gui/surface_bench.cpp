// The drawing surface: rebuilding its image, painting, and one mouse move with a preview, from
// the event to painted pixels. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <memory>

#include "app/drawing_surface.h"
#include "app/main_window.h"
#include "base/language_file.h"
#include "base/windows1252.h"
#include "bench_window.h"

namespace ombrex {
std::unique_ptr<MainWindow> form;
namespace {

// A window on the shipped data, at 200 x 70, with every cell holding a character.
MainWindow& window() {
  if (!form)
    form = [] {
      auto f = openLargeWindow();
      Document& d = f->document();
      for (int c = 0; c < kGridColumns; ++c) {
        for (int r = 0; r < kGridRows; ++r)
          d.typeCell(c, r, static_cast<std::uint8_t>(33 + (c * 7 + r) % 90));
      }
      d.screen.fullRepaint(d.grid());
      f->surface()->sync();
      QApplication::processEvents();
      return f;
    }();
  return *form;
}

// The baseline: one drawText per cell onto an image, then the grid lines.
void BM_DrawTextPerCellBaseline(benchmark::State& state) {
  MainWindow& form = window();
  const CellMetrics m = form.document().metrics;
  QImage image(kGridColumns * m.width + 2, kGridRows * m.height + 2, QImage::Format_RGB32);
  QFont font("Courier");
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(11);
  for (auto _ : state) {
    QPainter p(&image);
    p.setFont(font);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    for (int c = 0; c < kGridColumns; ++c) {
      for (int r = 0; r < kGridRows; ++r) {
        const auto ch = form.document().grid().at(c, r);
        p.drawText(c * m.width, r * m.height + 10,
                   QString(QChar(char16_t(windows1252ToUnicode(ch)))));
      }
    }
    p.setPen(QColor(192, 192, 192));
    for (int c = 0; c <= kGridColumns; ++c)
      p.drawLine(c * m.width, 0, c * m.width, kGridRows * m.height);
    for (int r = 0; r <= kGridRows; ++r)
      p.drawLine(0, r * m.height, kGridColumns * m.width, r * m.height);
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_DrawTextPerCellBaseline)->Unit(benchmark::kMillisecond);

// (a) The whole 200 x 70 image rebuilt after a replay, at the zoom given in percent (the glyphs
// are rendered at that size once, before the timing).
void BM_RebuildSurface(benchmark::State& state) {
  MainWindow& form = window();
  form.setZoom(static_cast<int>(state.range(0)));
  form.surface()->rebuild();
  for (auto _ : state) {
    form.surface()->rebuild();
    benchmark::DoNotOptimize(form.surface()->image().constBits());
  }
  form.setZoom(100);
}
BENCHMARK(BM_RebuildSurface)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// (b) A full paint event of the surface.
void BM_FullPaintEvent(benchmark::State& state) {
  MainWindow& form = window();
  for (auto _ : state) form.surface()->repaint();
}
BENCHMARK(BM_FullPaintEvent)->Unit(benchmark::kMicrosecond);

// (c) One mouse move with a preview. "Painted" is measured two ways: our path alone (the
// handler, the image update and the paint of the changed region onto a window-sized image, as
// paintEvent does) and through Qt's repaint machinery and the platform's flush.
enum class Through { OurPaint, QtRepaint };

void moveWithPreview(benchmark::State& state, MainWindow& form, Through through) {
  const CellMetrics m = form.document().metrics;
  QImage window(form.surface()->size(), QImage::Format_RGB32);
  int step = 0;
  for (auto _ : state) {
    const int column = 20 + (step % 2);  // every move changes the cell
    ++step;
    form.surfaceMoved(column * m.width + 1, 30 * m.height + 1);
    if (through == Through::QtRepaint) {
      QApplication::processEvents();
    } else {
      QPainter p(&window);
      form.surface()->paintRegion(p, form.surface()->lastChanged());
    }
  }
  QApplication::processEvents();
}

void BM_MouseMoveSymbolPreview(benchmark::State& state, Through through) {
  MainWindow& form = window();
  form.editor().chooseSymbolFromList(14);
  moveWithPreview(state, form, through);
}
BENCHMARK_CAPTURE(BM_MouseMoveSymbolPreview, OurPaint, Through::OurPaint)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MouseMoveSymbolPreview, QtRepaint, Through::QtRepaint)
    ->Unit(benchmark::kMicrosecond);

void BM_MouseMoveMagLinePreview(benchmark::State& state, Through through) {
  MainWindow& form = window();
  const CellMetrics m = form.document().metrics;
  form.editor().selectMagLineTool();
  form.surfacePressed(Qt::LeftButton, 150 * m.width + 1, 5 * m.height + 1);
  moveWithPreview(state, form, through);
  form.surfacePressed(Qt::RightButton, 1, 1);
}
BENCHMARK_CAPTURE(BM_MouseMoveMagLinePreview, OurPaint, Through::OurPaint)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MouseMoveMagLinePreview, QtRepaint, Through::QtRepaint)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ombrex

int main(int argc, char** argv) {
  return ombrex::runWindowBenchmarks(argc, argv, ombrex::form);
}
