/*
 * Replays a document's commands on a grid of its own to learn which command last wrote each
 * storage cell. IndexPlanes keeps a command number per cell split over three byte planes, so the
 * grid's own row and column operations move the numbers exactly as they move the drawing.
 * traceWriters applies each command to the grid: lines, rectangles and MagLines through a
 * recording canvas whose screen's dirty runs name the cells written, comps through stampCells,
 * texts and characters by their coordinates. The results are the owner, stamp and stampCell arrays
 * (row by row), the stamped blocks and the direction lines with their cells in drawing order.
 */
#include "circuit/cell_writers.h"

#include <array>

#include "document/command.h"
#include "lines/cell_coordinate.h"
#include "lines/straight_lines.h"
#include "symbols/current_symbol.h"

namespace ombrex {
namespace {

// A number per cell in three byte planes that shift with the grid's own row and column
// operations, so they move exactly as the drawing does.
class IndexPlanes {
 public:
  void setActiveSize(int columns, int rows) {
    for (Grid& plane : planes_) plane.setActiveSize(columns, rows);
  }
  // The value is split low byte first: 70000 (0x011170) stores 0x70, 0x11 and 0x01 in planes 0, 1
  // and 2, so only its lowest 24 bits survive.
  void set(int column, int row, std::uint32_t value) {
    for (std::size_t i = 0; i < planes_.size(); ++i) {
      planes_[i].set(column, row, static_cast<std::uint8_t>(value >> (8 * i)));
    }
  }
  std::uint32_t at(int column, int row) const {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < planes_.size(); ++i) {
      value |= static_cast<std::uint32_t>(planes_[i].at(column, row)) << (8 * i);
    }
    return value;
  }
  // Row by row, as CellWriters keeps them.
  std::vector<std::uint32_t> values() const {
    // Grid is addressed by column and row, while the output follows cellIndex, row * kGridColumns
    // + column.
    std::vector<std::uint32_t> out(static_cast<std::size_t>(kGridColumns) * kGridRows);
    for (int row = 0; row < kGridRows; ++row) {
      for (int column = 0; column < kGridColumns; ++column) {
        out[cellIndex(column, row)] = at(column, row);
      }
    }
    return out;
  }
  // The same grid operation is applied to each plane in turn, so the three bytes of a cell stay
  // together.
  template <class Shift>
  void shift(Shift&& shift) {
    for (Grid& plane : planes_) shift(plane);
  }

 private:
  std::array<Grid, 3> planes_;
};

// Every kind other than the first three is taken as DeleteColumn, so callers pass only the four
// row and column commands.
bool shiftGrid(Grid& grid, CommandKind kind, int number) {
  switch (kind) {
    case CommandKind::InsertRow:
      return grid.insertRow(number);
    case CommandKind::DeleteRow:
      return grid.deleteRow(number);
    case CommandKind::InsertColumn:
      return grid.insertColumn(number);
    default:
      return grid.deleteColumn(number);
  }
}

// Records the cells a `comp` stamped as its own, and where each cell of its block went.
CellWriters::Stamped stampCells(const SymbolTable& symbols, const Command& command, std::size_t i,
                                IndexPlanes& owner, IndexPlanes& stamp, IndexPlanes& stampCell) {
  // The numbers are symbol, orientation and the top-left cell, as the Stamped record built below
  // takes them; flag 's' mirrors the block.
  const auto& n = command.numbers;
  const int x = n[2], y = n[3];
  const auto index = static_cast<std::uint32_t>(i + 1);
  const bool isMirrored = command.flag == 's';
  const SymbolBlock& block = symbols.block(n[0], n[1]);
  CellWriters::Stamped stamped{i, n[0], n[1], isMirrored, 0};
  for (int row = 0; row < kBlockRows; ++row) {
    for (int column = 0; column < kBlockColumns; ++column) {
      // A mirrored stamp reads the block from its right edge, so the stored block cell row *
      // kBlockColumns + column is in the layout as stamped.
      const std::uint8_t ch =
          isMirrored ? block.at(kBlockColumns - 1 - column, row) : block.at(column, row);
      // A zero cell is transparent: it writes nothing and leaves the earlier owner; a space does
      // overwrite the owner but is not counted as drawn.
      if (ch == 0 || !Grid::inStorage(x + column, y + row)) continue;
      owner.set(x + column, y + row, index);
      stamp.set(x + column, y + row, index);
      stampCell.set(x + column, y + row, static_cast<std::uint32_t>(row * kBlockColumns + column));
      if (ch != ' ') ++stamped.drawn;
    }
  }
  return stamped;
}

// The cells of a direction line, in drawing order: it chooses its characters by its angle, so
// the model joins them along the line, not by their shapes.
template <class TakeDrawn>
void recordDirectionLine(CellWriters& out, const Command& command, std::size_t i,
                         IndexPlanes& owner, Canvas& recording, TakeDrawn&& takeDrawn) {
  const auto& n = command.numbers;
  const int x1 = commandCoordinate(n[1]), y1 = commandCoordinate(n[2]);
  const int x2 = commandCoordinate(n[3]), y2 = commandCoordinate(n[4]);
  // A vertical direction line is redrawn as a straight line only on the screen (Write::No keeps
  // the grid as the quiet apply left it), and its owners come from the dirty runs; it gets no
  // DirectionLine entry.
  if (x1 == x2) {
    // Drawn as a straight line, whose characters join by themselves.
    DrawStraightLine(recording, x1, y1, x2, y2, 0, Write::No);
    takeDrawn(i);
    return;
  }
  CellWriters::DirectionLine& line = out.directionLines.emplace_back();
  line.line = i;
  // Cells past the storage are skipped, so a line running off the edge keeps only its stored part.
  for (const DirectionCell& cell : directionLineCells(x1, y1, x2, y2, recording.metrics())) {
    if (!Grid::inStorage(cell.column, cell.row)) continue;
    owner.set(cell.column, cell.row, static_cast<std::uint32_t>(i + 1));
    line.cells.push_back({cell.column, cell.row});
  }
}

}  // namespace

CellWriters traceWriters(const Document& document) {
  CellWriters out;
  Grid& grid = out.grid;
  // The whole storage is active so that no command is clipped by the document's active size.
  grid.setActiveSize(kGridColumns, kGridRows);
  IndexPlanes owner;
  IndexPlanes stamp;
  IndexPlanes stampCell;
  for (IndexPlanes* planes : {&owner, &stamp, &stampCell}) {
    planes->setActiveSize(kGridColumns, kGridRows);
  }

  // Lines, rectangles and MagLines draw through a canvas; a screen of the model's own records
  // the cells each one drew, which are the cells it wrote.
  Screen drawn;
  // Both canvases write the same grid; only the recording one marks the screen, whose dirty cells
  // are then the cells the command drew.
  Canvas quiet(grid, drawn, document.metrics, ScreenUpdates::Off);
  Canvas recording(grid, drawn, document.metrics, ScreenUpdates::On);
  std::vector<Screen::CellRun> runs;
  // Each cell in the runs changed since the last take gets command i + 1 as its owner; taking the
  // runs empties them for the next command.
  const auto takeDrawn = [&](std::size_t i) {
    drawn.takeDirtyRuns(runs);
    for (const Screen::CellRun& run : runs) {
      for (int c = run.left; c <= run.right; ++c) {
        owner.set(c, run.row, static_cast<std::uint32_t>(i + 1));
      }
    }
  };
  // Discards any change marked before the first command, so the first take holds only that
  // command's cells.
  drawn.takeDirtyRuns(runs);

  const CommandList& lines = document.commands();
  // A document longer than kMaxReplayLines is not replayed at all: kinds stays empty and complete
  // is false.
  const std::size_t count = lines.size() > kMaxReplayLines ? 0 : lines.size();
  out.complete = lines.size() <= kMaxReplayLines;
  // Comp stands for every line that is skipped and never sets its kind.
  out.kinds.assign(count, CommandKind::Comp);
  for (std::size_t i = 0; i < count; ++i) {
    const LineCommand parsed = lines.command(i);
    // An unreadable line ends the replay, leaving the cells as the earlier commands wrote them;
    // other non-Ok lines are passed over.
    if (parsed.status == ParseStatus::Error) {
      out.complete = false;
      break;
    }
    if (parsed.status != ParseStatus::Ok) continue;
    const Command& command = parsed.command;
    const auto& n = command.numbers;
    const auto index = static_cast<std::uint32_t>(i + 1);
    out.kinds[i] = command.kind;
    switch (command.kind) {
      case CommandKind::Rect:
      case CommandKind::Line:
      case CommandKind::MagLine:
        applyCommand(recording, command, document.symbols(), document.magLines());
        takeDrawn(i);
        continue;
      case CommandKind::DirLine:
        // Applied quietly so its characters reach the grid; its cells are then found by
        // recordDirectionLine, not by the screen.
        applyCommand(quiet, command, document.symbols(), document.magLines());
        recordDirectionLine(out, command, i, owner, recording, takeDrawn);
        continue;
      default:
        break;
    }
    // A command that fails to apply ends the replay, so later owners are not recorded.
    if (applyCommand(quiet, command, document.symbols(), document.magLines()) != ApplyFault::None) {
      out.complete = false;
      break;
    }
    switch (command.kind) {
      case CommandKind::Comp:
        // Only comps placed inside the grid with flag 's' or 'n' are recorded as stamps.
        if (n[2] < grid.columns() && n[3] < grid.rows() &&
            (command.flag == 's' || command.flag == 'n')) {
          out.stamps.push_back(stampCells(document.symbols(), command, i, owner, stamp, stampCell));
        }
        break;
      case CommandKind::Text: {
        const int x = n[0], y = n[1];
        if (y >= grid.rows()) break;
        // A text is cut at the right edge: ten characters at column 195 of 200 own columns 195 to
        // 199.
        const int end = std::min<int>(x + static_cast<int>(command.text.size()), grid.columns());
        for (int c = x; c < end; ++c) owner.set(c, y, index);
        break;
      }
      case CommandKind::Char:
        // A character command carries its column and row in numbers 1 and 2.
        if (n[1] < grid.columns() && n[2] < grid.rows()) owner.set(n[1], n[2], index);
        break;
      case CommandKind::InsertRow:
      case CommandKind::DeleteRow:
      case CommandKind::InsertColumn:
      case CommandKind::DeleteColumn: {
        // applyCommand has already shifted the grid; the same shift on all three planes keeps
        // owner, stamp and stampCell lined up with it.
        const auto shift = [&](Grid& plane) { shiftGrid(plane, command.kind, n[0]); };
        for (IndexPlanes* planes : {&owner, &stamp, &stampCell}) planes->shift(shift);
        break;
      }
      default:
        break;
    }
  }

  out.owner = owner.values();
  out.stamp = stamp.values();
  const std::vector<std::uint32_t> cells = stampCell.values();
  // A block cell number fits in a byte, so the stamp cells are narrowed.
  out.stampCell.assign(cells.begin(), cells.end());
  return out;
}

}  // namespace ombrex
