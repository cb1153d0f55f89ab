/*
 * Replays the command list onto the document's grid. runLines parses each line's stored result and
 * collects bilingual messages, each naming the 1-based line number. It skips some lines, reports
 * and passes over others, and stops at the first parse error or drawing fault. applyCommand draws
 * one command through the canvas. redraw clears the grid, runs the list with screen updates off,
 * and then repaints the whole screen once. replay also tells listeners that the cells of the
 * active area changed.
 */
#include "document/document.h"

#include <cstdint>
#include <optional>

#include "base/messages.h"
#include "base/windows1252.h"
#include "document/command.h"
#include "lines/magline.h"
#include "lines/straight_lines.h"
#include "symbols/current_symbol.h"

namespace ombrex {
namespace {

// `index` counts from zero and the message shows index + 1, so the first line reads "Zeile 1". A
// message that splitBilingual cannot split gets only the German prefix in front of the whole text.
std::string lineMessage(std::size_t index, const std::string& message) {
  // Name the line so a hand-edited list can be mended; both languages carry the number.
  const std::string number = std::to_string(index + 1);
  const std::optional<Bilingual> halves = splitBilingual(message);
  if (!halves) return "Zeile " + number + ": " + message;
  return bilingual("Zeile " + number + ": " + std::string(halves->german),
                   "Line " + number + ": " + std::string(halves->english));
}

// Builds both halves around the range 1..`last`, and shows the offending line converted from
// Windows-1252 to UTF-8.
std::string symbolRangeMessage(std::string_view what, std::string_view whatEnglish, int value,
                               int last, std::string_view line) {
  const std::string v = std::to_string(value);
  const std::string l = std::to_string(last);
  const std::string shown = windows1252ToUtf8(line);
  return bilingual(
      std::string(what) + " " + v + " liegt nicht zwischen 1 und " + l + ": " + shown,
      std::string(whatEnglish) + " " + v + " is not between 1 and " + l + ": " + shown);
}

// The message of a command that could not be drawn.
std::string faultMessage(ApplyFault fault, const Command& command, std::string_view line) {
  const auto& n = command.numbers;
  // ApplyFault::None breaks out of the switch and ends in the empty string.
  switch (fault) {
    case ApplyFault::None:
      break;
    case ApplyFault::SymbolNumber:
      return symbolRangeMessage("Symbolnummer", "Symbol number", n[0], kMaxSymbols, line);
    case ApplyFault::Orientation:
      return symbolRangeMessage("Ausrichtung", "Orientation", n[1], 4, line);
    // Whether the message says row or column follows the command kind, and n[0] is the index that
    // was refused.
    case ApplyFault::ShiftOutside: {
      const bool isRow =
          command.kind == CommandKind::InsertRow || command.kind == CommandKind::DeleteRow;
      const std::string v = std::to_string(n[0]);
      const std::string shown = windows1252ToUtf8(line);
      return bilingual(std::string(isRow ? "Zeilennummer " : "Spaltennummer ") + v +
                           " liegt außerhalb der Zeichnung: " + shown,
                       std::string(isRow ? "Row number " : "Column number ") + v +
                           " lies outside the drawing: " + shown);
    }
  }
  return {};
}

}  // namespace

// Only Comp, with a bad symbol number or orientation, and a row or column shift the grid refuses
// produce a fault; every other kind returns None.
ApplyFault applyCommand(Canvas& canvas, const Command& command, const SymbolTable& symbols,
                        const MagLineTable& magLines, MagLineReport* magLineReport) {
  Grid* writable = canvas.writableGrid();
  if (!writable) return ApplyFault::None;  // a command is never drawn as a preview
  Grid& grid = *writable;
  const auto& n = command.numbers;
  switch (command.kind) {
    case CommandKind::Comp: {
      const int s = n[0], o = n[1], x = n[2], y = n[3];
      // A position past the grid's columns or rows is dropped silently, before the symbol and
      // orientation checks, so a bad number at such a position reports nothing.
      if (x >= grid.columns() || y >= grid.rows()) return ApplyFault::None;
      if (s < 1 || s > kMaxSymbols) return ApplyFault::SymbolNumber;
      if (o < 1 || o > 4) return ApplyFault::Orientation;
      // Only the flags 's' and 'n' stamp anything; any other flag passes the checks and draws
      // nothing.
      if (command.flag == 's' || command.flag == 'n') {
        stampFromTable(grid, symbols, s, o, x, y, command.flag == 's');
        canvas.showGrid(x, y, x + kBlockColumns, y + kBlockRows);
      }
      return ApplyFault::None;
    }
    case CommandKind::Text: {
      const int x = n[0], y = n[1];
      if (y >= grid.rows()) return ApplyFault::None;
      // The text is clipped at the right edge: x = 78, a 5-character text and 80 columns give end
      // = 80, so only cells 78 and 79 are written.
      const int end = std::min<int>(x + static_cast<int>(command.text.size()), grid.columns());
      for (int c = x; c < end; ++c) {
        grid.set(c, y, static_cast<std::uint8_t>(command.text[c - x]));
      }
      // A text that writes no cell repaints nothing.
      if (end > x) canvas.showGrid(x, y, end - 1, y);
      return ApplyFault::None;
    }
    case CommandKind::Char:
      // n[0] is the character code and n[1], n[2] its column and row; an out-of-grid position is
      // ignored.
      if (n[1] < grid.columns() && n[2] < grid.rows()) {
        grid.set(n[1], n[2], static_cast<std::uint8_t>(n[0]));
        canvas.showGrid(n[1], n[2], n[1], n[2]);
      }
      return ApplyFault::None;
    case CommandKind::InsertRow:
    case CommandKind::DeleteRow:
    case CommandKind::InsertColumn:
    case CommandKind::DeleteColumn: {
      const bool isRow =
          command.kind == CommandKind::InsertRow || command.kind == CommandKind::DeleteRow;
      // The grid call returns false when the index is refused, which becomes ShiftOutside and
      // stops the replay.
      const bool done = command.kind == CommandKind::InsertRow      ? grid.insertRow(n[0])
                        : command.kind == CommandKind::DeleteRow    ? grid.deleteRow(n[0])
                        : command.kind == CommandKind::InsertColumn ? grid.insertColumn(n[0])
                                                                    : grid.deleteColumn(n[0]);
      if (!done) return ApplyFault::ShiftOutside;
      // Everything from the shifted row or column to the grid's end moved, so that whole band is
      // repainted.
      if (isRow) {
        canvas.showGrid(0, n[0], grid.columns() - 1, grid.rows() - 1);
      } else {
        canvas.showGrid(n[0], 0, grid.columns() - 1, grid.rows() - 1);
      }
      return ApplyFault::None;
    }
    case CommandKind::Rect:
      DrawRectangle(canvas, n[1], n[2], n[3], n[4], Write::Yes);
      return ApplyFault::None;
    case CommandKind::Line:
      DrawStraightLine(canvas, n[1], n[2], n[3], n[4], static_cast<std::uint8_t>(n[0]), Write::Yes);
      return ApplyFault::None;
    case CommandKind::MagLine: {
      // A nonzero n[0] draws with the MagLine table, and zero uses the fixed variant; the report
      // goes to the caller only when it passed a pointer.
      const MagLineReport report =
          n[0] != 0 ? DrawMagLine(canvas, magLines, n[1], n[2], n[3], n[4], Write::Yes)
                    : DrawMagLineFixed(canvas, n[1], n[2], n[3], n[4], Write::Yes);
      if (magLineReport) *magLineReport = report;
      return ApplyFault::None;
    }
    case CommandKind::DirLine:
      DrawDirectionLine(canvas, n[1], n[2], n[3], n[4], Write::Yes);
      return ApplyFault::None;
  }
  return ApplyFault::None;
}

namespace {

// The status panels show the texts of the last MagLine that ran, once the replay ends or stops:
// each MagLine's texts replace those of the one before.
ReplayResult runLines(Canvas& canvas, const CommandList& lines, const SymbolTable& symbols,
                      const MagLineTable& magLines, std::optional<MagLineReport>& lastMagLine) {
  ReplayResult result;
  MagLineReport report;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Asks the list to prefetch the line eight ahead of the current one.
    lines.prefetch(i + 8);
    // Parsed when the line came in; only a line with a message is read again, for its text.
    const LineCommand parsed = lines.command(i);
    // Skip lines are ignored, BadComp lines add a message and the run goes on, and Error ends the
    // run with the failing line recorded.
    switch (parsed.status) {
      case ParseStatus::Skip:
        continue;
      case ParseStatus::BadComp:
        result.messages.push_back(lineMessage(i, parseCommand(lines[i]).message));
        continue;
      case ParseStatus::Error:
        result.messages.push_back(lineMessage(i, parseCommand(lines[i]).message));
        result.stopped = true;
        result.stoppedAtLine = i;
        return result;
      case ParseStatus::Ok:
        break;
    }
    if (const ApplyFault fault = applyCommand(canvas, parsed.command, symbols, magLines, &report);
        fault != ApplyFault::None) {
      // The line is cut to kMaxCommandLength before it is put into the message.
      const std::string_view line = lines[i].substr(0, kMaxCommandLength);
      result.messages.push_back(lineMessage(i, faultMessage(fault, parsed.command, line)));
      result.stopped = true;
      result.stoppedAtLine = i;
      return result;
    }
    // `report` is reused for every command, so it is copied out only after a MagLine.
    if (parsed.command.kind == CommandKind::MagLine) lastMagLine = report;
  }
  return result;
}

}  // namespace

ReplayResult Document::runCommands(const CommandList& lines) {
  // The quiet canvas does not update the screen for each command; redraw repaints the whole screen
  // afterwards.
  Canvas quiet(grid_, screen, metrics, ScreenUpdates::Off);
  std::optional<MagLineReport> lastMagLine;
  ReplayResult result = runLines(quiet, lines, symbols_, magLines_, lastMagLine);
  // Shown once, also when the run stopped, and only if some MagLine ran.
  if (lastMagLine) showMagLineReport(status, *lastMagLine, languageNumber);
  return result;
}

ReplayResult Document::replay() {
  ReplayResult result = redraw();
  // Unlike redraw, replay also announces the changed cells of the active area.
  tell(DocumentChange::Cells, activeArea());
  return result;
}

ReplayResult Document::redraw() {
  // Clearing first makes the replay start from an empty drawing.
  grid_.clear();
  ReplayResult result;
  // A list longer than kMaxReplayLines is not run at all: the grid stays empty, and stoppedAtLine
  // is set to the limit.
  if (commands_.size() > kMaxReplayLines) {
    result.messages.push_back(bilingual(messages::kTooLongToReplay));
    result.stopped = true;
    result.stoppedAtLine = kMaxReplayLines;
  } else {
    result = runCommands(commands_);
  }
  // Runs in both cases, so the screen always matches the grid that was left.
  screen.fullRepaint(grid_);
  // The grid shows the tables as they are now; grids kept with others are dropped.
  if (!gridShowsTables()) drawnWith_ = DrawnTables{symbols_, magLines_};
  return result;
}

}  // namespace ombrex
