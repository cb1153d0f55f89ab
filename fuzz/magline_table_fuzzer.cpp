// Arbitrary bytes as "autoline.ini": parsed, written back and read again; then MagLines of both
// variants and direction lines are drawn with coordinates, active size and cell metrics taken
// from the same bytes, on a grid partly filled from them so that table entries can match.
// Nothing may crash or write outside the grid, and the table must survive a write and a read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/canvas.h"
#include "lines/magline.h"
#include "lines/magline_table.h"
#include "lines/straight_lines.h"

namespace {

// Hands out the input's bytes from the end backwards, over and over, so the start of the input
// reads as the file and its tail chooses the drawing.
class ByteSource {
 public:
  ByteSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  int next() {
    if (size_ == 0) return 0;
    const std::uint8_t b = data_[size_ - 1 - position_ % size_];
    ++position_;
    return b;
  }
  // Mostly cells of the grid, now and then far beyond it or negative.
  int coordinate() {
    const int b = next();
    return b == 0 ? next() - 128 : b;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ombrex::MagLineTableLoad load = ombrex::parseMagLineTable(bytes);
  if (load.table.count < 0 || load.table.count > ombrex::kMaxMagLineEntries) __builtin_trap();
  if (!load.messages.empty() && !(load.table == ombrex::MagLineTable{})) __builtin_trap();
  const std::string written = ombrex::formatMagLineTable(load.table);
  const ombrex::MagLineTableLoad again = ombrex::parseMagLineTable(written);
  if (!again.messages.empty() || !(again.table == load.table)) __builtin_trap();

  ByteSource source(data, size);
  ombrex::Grid grid;
  ombrex::Screen screen;
  ombrex::StatusPanels status;
  grid.setActiveSize(1 + source.next() % 200, 1 + source.next() % 70);
  const ombrex::CellMetrics metrics{1 + source.next() % 24, 1 + source.next() % 32};
  ombrex::Canvas canvas(grid, screen, metrics);

  // A block of the input as drawing, so the neighbourhoods the table looks at hold something.
  const int left = source.next() % ombrex::kGridColumns;
  const int top = source.next() % ombrex::kGridRows;
  for (std::size_t i = 0; i < size && i < 96; ++i) {
    grid.set(left + static_cast<int>(i % 12), top + static_cast<int>(i / 12), data[i]);
  }

  for (int round = 0; round < 4; ++round) {
    const int x1 = source.coordinate();
    const int y1 = source.coordinate();
    const int x2 = source.coordinate();
    const int y2 = source.coordinate();
    const auto write = source.next() % 4 == 0 ? ombrex::Write::No : ombrex::Write::Yes;
    const int language = 1 + source.next() % 2;  // the status texts in German and English
    ombrex::showMagLineReport(
        status, ombrex::DrawMagLine(canvas, load.table, x1, y1, x2, y2, write), language);
    ombrex::showMagLineReport(status, ombrex::DrawMagLineFixed(canvas, x2, y2, x1, y1, write),
                              language);
    ombrex::DrawMagLineLegs(canvas, source.next() % 12, x1, y2, x2, y1, write);
    ombrex::DrawDirectionLine(canvas, x1, y1, x2, y2, write);
    ombrex::DrawRectangle(canvas, x2, y1, x1, y2, write);
    ombrex::DrawStraightLine(canvas, x1, y1, x2, y2, static_cast<std::uint8_t>(source.next()),
                             write);
  }
  return 0;
}
