#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/canvas.h"
#include "base/cell.h"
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

// How a change enters the undo history.
enum class Step : std::uint8_t {
  New,       // one new user action
  JoinLast,  // part of the last action (placing an item picked just before)
  Reset,     // a new document (an opened circuit): the history starts afresh
};

// What a change of the document touched, told to every watcher after it happened.
struct DocumentChange {
  enum Part : std::uint8_t {
    List = 1 << 0,    // the command list; the revision counts these
    Cells = 1 << 1,   // grid cells, all within `cells`
    Tables = 1 << 2,  // the symbol or the MagLine table
    Size = 1 << 3,    // the active size
    Screen = 1 << 4,  // what the surface shows, awaiting a paint
    Status = 1 << 5,  // a status panel's text
  };
  std::uint8_t parts = 0;
  std::uint64_t revision = 0;
  CellRect cells;

  bool has(Part part) const { return (parts & part) != 0; }
};

using DocumentWatcher = std::function<void(const DocumentChange&)>;

// Everything a replay and the drawing tools work on: the grid with its active size, the screen
// model, the command list, the symbol table, the MagLine table, the cell metrics, the status
// bar texts and the language number (1 German, any other English).
//
// The command list, the grid, the tables and the history change only through the members
// below, so each change is drawn, counted, recorded for undo and told to the watchers in one
// place. The screen, the status texts, the metrics and the language belong to the view and the
// settings and are written freely; changes of the screen and the status texts reach the
// watchers too.
class Document {
 public:
  Document();
  // A moved document keeps its watchers; a copy would share them, so there is none.
  Document(Document&& other) noexcept;
  Document& operator=(Document&& other) noexcept;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  Screen screen;
  StatusPanels status;
  CellMetrics metrics;
  int languageNumber = 1;

  const Grid& grid() const { return grid_; }
  const CommandList& commands() const { return commands_; }
  const SymbolTable& symbols() const { return symbols_; }
  const MagLineTable& magLines() const { return magLines_; }
  const History& history() const { return history_; }
  // Counts the changes of the command list; the unsaved-changes flag and the recovery file
  // follow it.
  std::uint64_t revision() const { return revision_; }

  // Draws on the screen only, reading the grid: what previews draw with.
  Canvas previewCanvas() { return Canvas::preview(grid_, screen, metrics); }

  // Told after every change, in the order the watchers were added.
  void watch(DocumentWatcher watcher) { watchers_.push_back(std::move(watcher)); }

  // --- The change path. Each list operation changes the list, draws the change, bumps the
  // revision, records the history and tells the watchers once.

  // Appends lines as one action, each drawn with the replay's code on the grid and the screen.
  // Refused with a message when the list would grow past the replay's limit.
  ReplayResult append(const std::vector<std::string>& lines, Step step = Step::New);
  // Replaces the whole list as one action and replays it.
  ReplayResult replace(CommandList lines, Step step = Step::New);
  // Takes the last action back or does it again. Without a step to take back, undo removes the
  // last line and replays (as one action that redo can repeat).
  ReplayResult undo();
  ReplayResult redo();
  // Empties the whole grid and runs every command in order, then repaints the active area.
  ReplayResult replay();
  // Takes a list read from a file as a new document without drawing it, for the commands that
  // replay once after choosing the size or read the circuit their own way: the grid stays empty
  // until replay().
  void load(CommandList lines);

  // Changes the active size; the grid keeps its cells.
  void setActiveSize(int columns, int rows);
  // A table loaded from its file. The grid keeps the old pictures until the next replay.
  void setSymbols(SymbolTable symbols);
  void setMagLines(MagLineTable magLines);
  // The symbol editor and the MagLine settings edit the tables in place while they are open;
  // the change path finds their edits by comparing with the tables the grid was drawn with.
  SymbolTable& symbolsToEdit() { return symbols_; }
  MagLineTable& magLinesToEdit() { return magLines_; }
  // Whether the grid and the history's kept grids show the pictures of the tables as they are
  // now. When they do not, the kept grids are dropped, so undo and redo replay.
  bool gridShowsTables();

  // Cells written ahead of the list, which takes them in later: a character typed in text mode
  // (its `text` command follows when the typing is flushed), and the cells a move lifts off the
  // drawing to float them (the move's commands follow when the block lands, a replay when it
  // is dropped).
  void typeCell(int column, int row, std::uint8_t ch);
  void liftCells(const CellRect& rect);

 private:
  Canvas canvas() { return Canvas(grid_, screen, metrics); }
  ReplayResult runCommands(const CommandList& lines);
  // The replay without telling the watchers: the list operations tell them once, after it.
  ReplayResult redraw();
  void recordStep(ListDiff diff, Step step);
  ReplayResult showState(std::optional<Grid> kept);
  void tell(std::uint8_t parts, CellRect cells = {});
  // The screen and the status panels tell this document's watchers of their changes.
  void hookUp();
  CellRect activeArea() const { return {0, 0, grid_.columns() - 1, grid_.rows() - 1}; }

  Grid grid_;
  CommandList commands_;
  SymbolTable symbols_;
  MagLineTable magLines_;
  std::uint64_t revision_ = 0;
  History history_;
  // The tables the grid and the history's kept grids were drawn with; none while the grid mixes
  // pictures of old and new tables (items added after a table changed, before a replay).
  std::optional<DrawnTables> drawnWith_;
  std::vector<DocumentWatcher> watchers_;
};

}  // namespace ombrex
