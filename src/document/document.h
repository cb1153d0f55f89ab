#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/canvas.h"
#include "base/grid.h"
#include "base/screen.h"
#include "document/command.h"
#include "document/command_list.h"
#include "document/history.h"
#include "lines/magline.h"
#include "lines/magline_table.h"
#include "symbols/symbol_table.h"

namespace ombrex {

// The tables a drawing was drawn with.
struct DrawnTables {
  SymbolTable symbols;
  MagLineTable magLines;
};

// Everything a replay and the drawing tools work on: the grid with its active size, the screen
// model, the command list, the symbol table, the MagLine table, the cell metrics, the status
// bar texts and the language number (1 German, any other English).
struct Document {
  Grid grid;
  Screen screen;
  CommandList commands;
  SymbolTable symbols;
  MagLineTable magLines;
  CellMetrics metrics;
  StatusPanels status;
  int languageNumber = 1;
  // Counts the changes of the command list; the unsaved-changes flag and the recovery file
  // follow it.
  std::uint64_t revision = 0;
  History history;
  // The tables the grid and the history's kept grids were drawn with; none while the grid mixes
  // pictures of old and new tables (items added after a table changed, before a replay). The
  // symbol editor and the MagLine settings change the tables in place, so the change path
  // compares them with these instead of waiting to be told.
  std::optional<DrawnTables> drawnWith;
  // Told once after every change of the command list (the window repaints and updates its
  // views from it).
  std::function<void()> changed;

  Canvas canvas() { return Canvas(grid, screen, metrics); }
};

// A replay reads at most this many lines.
inline constexpr std::size_t kMaxReplayLines = 65536;

struct ReplayResult {
  // Shown in order, each in a plain message box: one per unreadable `comp` line, and the
  // message of the line that stopped the replay, if any.
  std::vector<std::string> messages;
  bool stopped = false;
  std::size_t stoppedAtLine = 0;  // 0-based index of the line that stopped the replay
};

// Why a command could not be drawn; the replay stops at it.
enum class ApplyFault : std::uint8_t { None, SymbolNumber, Orientation, ShiftOutside };

// Draws one parsed command onto the canvas with the symbol and MagLine tables: the replay's code
// for every kind. `comp`, `text`, `char` and the shifts write the grid and, when the canvas
// draws on the screen, repaint the cells they changed; the lines draw through the canvas. A
// MagLine stores what it chose in `magLineReport` when one is given (the caller shows it).
ApplyFault applyCommand(Canvas& canvas, const Command& command, const SymbolTable& symbols,
                        const MagLineTable& magLines, MagLineReport* magLineReport = nullptr);

// Empties the whole grid and runs every command in order, then repaints the active area.
ReplayResult replay(Document& document);
// Runs the given lines onto the grid (without emptying it or repainting): the replay's loop. The
// status panels show the texts of the last MagLines that ran.
ReplayResult runCommands(Document& document, const CommandList& lines);

// --- The one path by which the command list changes. Each operation changes the list, draws
// the change, bumps the revision, records the history and tells the window once.

// How a change enters the undo history.
enum class Step : std::uint8_t {
  New,       // one new user action
  JoinLast,  // part of the last action (placing an item picked just before)
  Reset,     // a new document (an opened circuit): the history starts afresh
};

// Appends lines as one action, each drawn with the replay's code on the grid and the screen.
// Refused with a message when the list would grow past the replay's limit.
ReplayResult appendCommands(Document& document, const std::vector<std::string>& lines,
                            Step step = Step::New);
// Replaces the whole list as one action and replays it.
ReplayResult replaceCommands(Document& document, CommandList lines, Step step = Step::New);
// Takes the last action back or does it again. Without a step to take back, undo removes the
// last line and replays (as one action that redo can repeat).
ReplayResult undo(Document& document);
ReplayResult redo(Document& document);
// Whether the grid and the history's kept grids show the pictures of the tables as they are now.
// When they do not, the kept grids are dropped, so undo and redo replay.
bool gridShowsTables(Document& document);

}  // namespace ombrex
