#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "document/canvas.h"
#include "document/command_list.h"
#include "document/grid.h"
#include "document/screen.h"
#include "lines/magline_table.h"
#include "symbols/symbol_table.h"

namespace ombrex {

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

  Canvas canvas() { return Canvas(grid, screen, metrics, &status); }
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

// Empties the whole grid and runs every command in order, then repaints the active area.
ReplayResult replay(Document& document);
// Runs the given lines onto the grid (without emptying it or repainting): the replay's loop.
ReplayResult runCommands(Document& document, const CommandList& lines);

// Removes the last command (nothing when the list is empty) and replays.
ReplayResult undo(Document& document);

}  // namespace ombrex
