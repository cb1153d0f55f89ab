/*
 * Each change to the command list goes through append, replace, load, undo or redo. These update
 * the grid, record or move the history, raise revision_ and tell watchers which parts changed,
 * along with a cell rectangle. A grid kept by the history is reused only when gridShowsTables
 * confirms that the symbol and MagLine tables still equal those the grid was drawn with; otherwise
 * the list is replayed. The screen and status hooks capture this, so every constructor and the
 * move assignment hook them up again.
 */
#include <utility>

#include "base/messages.h"
#include "document/document.h"
#include "document/drawing_extent.h"

namespace ombrex {

Document::Document() {
  hookUp();
}

Document::Document(Document&& other) noexcept
    : screen(std::move(other.screen)),
      status(std::move(other.status)),
      metrics(other.metrics),
      languageNumber(other.languageNumber),
      grid_(std::move(other.grid_)),
      commands_(std::move(other.commands_)),
      symbols_(std::move(other.symbols_)),
      magLines_(std::move(other.magLines_)),
      revision_(other.revision_),
      history_(std::move(other.history_)),
      drawnWith_(std::move(other.drawnWith_)),
      watchers_(std::move(other.watchers_)) {
  // The moved screen and status still hold hooks that point at other, so they are hooked to this
  // object again.
  hookUp();
}

Document& Document::operator=(Document&& other) noexcept {
  screen = std::move(other.screen);
  status = std::move(other.status);
  metrics = other.metrics;
  languageNumber = other.languageNumber;
  grid_ = std::move(other.grid_);
  commands_ = std::move(other.commands_);
  symbols_ = std::move(other.symbols_);
  magLines_ = std::move(other.magLines_);
  revision_ = other.revision_;
  history_ = std::move(other.history_);
  drawnWith_ = std::move(other.drawnWith_);
  watchers_ = std::move(other.watchers_);
  hookUp();
  return *this;
}

void Document::hookUp() {
  screen.setChangedHook([this] { tell(DocumentChange::Screen); });
  status.setChangedHook([this] { tell(DocumentChange::Status); });
}

void Document::tell(std::uint8_t parts, CellRect cells) {
  // Each change carries the current revision_, so every caller raises it before telling.
  const DocumentChange change{parts, revision_, cells};
  for (const DocumentWatcher& watcher : watchers_) watcher(change);
}

void Document::recordStep(ListDiff diff, Step step) {
  // A grid with items drawn after the tables changed is no drawing of its list.
  const Grid* grid = gridShowsTables() ? &grid_ : nullptr;
  switch (step) {
    case Step::New:
      history_.record(std::move(diff), grid);
      break;
    case Step::JoinLast:
      history_.joinLast(diff, commands_, grid);
      break;
    case Step::Reset:
      // Reset drops the diff and starts the history over from the current grid.
      history_.reset(grid_);
      break;
  }
}

// Brings the grid to the state the history reached: its kept grid, or a replay.
ReplayResult Document::showState(std::optional<Grid> kept) {
  ReplayResult result;
  // A kept grid is used only while the tables match and its size equals the current grid. Anything
  // else is replayed, and the fresh grid is kept for the next move.
  if (kept && gridShowsTables() && kept->columns() == grid_.columns() &&
      kept->rows() == grid_.rows()) {
    grid_ = *kept;
    screen.fullRepaint(grid_);
  } else {
    result = redraw();
    history_.keepGrid(grid_);
  }
  // The revision goes up after the grid is settled, so watchers read the new state.
  ++revision_;
  tell(DocumentChange::List | DocumentChange::Cells, activeArea());
  return result;
}

ReplayResult Document::append(const std::vector<std::string>& lines, Step step) {
  ReplayResult result;
  if (lines.empty()) return result;
  // The limit is checked for the whole batch before anything is added. With three free lines and
  // four given, none is appended.
  if (commands_.size() + lines.size() > kMaxReplayLines) {
    result.messages.push_back(bilingual(messages::kListFull));
    return result;
  }
  // The edit starts at the old list size, the index of the first appended line.
  ListEdit edit{commands_.size(), {}, {}};
  Canvas drawing = canvas();
  CellRect touched;
  for (const std::string& line : lines) {
    commands_.push_back(line);
    const std::size_t last = commands_.size() - 1;
    edit.inserted.push_back(commands_, last);
    const LineCommand parsed = commands_.command(last);
    // Lines that fail to parse stay in the list and in the edit, but draw nothing.
    if (parsed.status != ParseStatus::Ok) continue;
    MagLineReport report;
    applyCommand(drawing, parsed.command, symbols_, magLines_, &report);
    if (parsed.command.kind == CommandKind::MagLine)
      showMagLineReport(status, report, languageNumber);
    // A command whose cells are unknown widens the report to the whole active area.
    touched.unite(commandCells(parsed.command).value_or(activeArea()));
  }
  ListDiff diff;
  diff.push_back(std::move(edit));
  recordStep(std::move(diff), step);
  ++revision_;
  tell(DocumentChange::List | DocumentChange::Cells, touched);
  return result;
}

ReplayResult Document::replace(CommandList lines, Step step) {
  // The same list again (a hand edit typed and taken back) is no action to undo.
  if (step == Step::New && lines == commands_) return replay();
  ListDiff diff;
  // Reset needs no diff, since recordStep clears the history anyway.
  if (step != Step::Reset) diff = diffLists(commands_, lines);
  commands_ = std::move(lines);
  // The list is redrawn before recordStep, so a grid the history keeps is the new drawing.
  ReplayResult result = redraw();
  recordStep(std::move(diff), step);
  ++revision_;
  tell(DocumentChange::List | DocumentChange::Cells, activeArea());
  return result;
}

void Document::load(CommandList lines) {
  commands_ = std::move(lines);
  // Load only clears the grid and draws nothing. Kept grids and the record of tables are dropped,
  // so the next move is replayed.
  grid_.clear();
  drawnWith_.reset();
  history_.reset(grid_);
  history_.forgetGrids();
  ++revision_;
  tell(DocumentChange::List | DocumentChange::Cells, activeArea());
}

ReplayResult Document::undo() {
  if (history_.canUndo()) {
    History::Moved moved = history_.undo(commands_);
    return showState(std::move(moved.grid));
  }
  // Nothing recorded to take back (an opened circuit): the last line goes, as an older step that
  // redo can bring back.
  if (commands_.empty()) return replay();
  ListDiff diff(1);
  diff[0].at = commands_.size() - 1;
  diff[0].inserted.push_back(commands_.back());
  history_.prependDone(std::move(diff));
  History::Moved moved = history_.undo(commands_);
  return showState(std::move(moved.grid));
}

ReplayResult Document::redo() {
  // With nothing to redo, no revision is raised and nothing is told.
  if (!history_.canRedo()) return {};
  History::Moved moved = history_.redo(commands_);
  return showState(std::move(moved.grid));
}

bool Document::gridShowsTables() {
  if (drawnWith_ && drawnWith_->symbols == symbols_ && drawnWith_->magLines == magLines_) {
    return true;
  }
  // Tables is told only when a matching drawing was on record, so repeated calls after one table
  // edit tell it once.
  const bool told = drawnWith_.has_value();
  history_.forgetGrids();
  drawnWith_.reset();
  // Found here when a dialog edited a table in place.
  if (told) tell(DocumentChange::Tables);
  return false;
}

void Document::setActiveSize(int columns, int rows) {
  grid_.setActiveSize(columns, rows);
  // A size change raises no revision and records no history.
  tell(DocumentChange::Size);
}

void Document::setSymbols(SymbolTable symbols) {
  symbols_ = std::move(symbols);
  // drawnWith_ is left alone, so the next gridShowsTables call sees the mismatch and drops the
  // kept grids.
  tell(DocumentChange::Tables);
}

void Document::setMagLines(MagLineTable magLines) {
  magLines_ = std::move(magLines);
  tell(DocumentChange::Tables);
}

void Document::typeCell(int column, int row, std::uint8_t ch) {
  // Typing changes only the grid. The list, history and revision stay as they were.
  grid_.set(column, row, ch);
  screen.repaintRange(grid_, column, row, column, row);
  tell(DocumentChange::Cells, {column, row, column, row});
}

void Document::liftCells(const CellRect& rect) {
  for (int column = rect.left; column <= rect.right; ++column) {
    // The rectangle is inclusive on all sides, and 0 clears each cell.
    for (int row = rect.top; row <= rect.bottom; ++row) grid_.set(column, row, 0);
  }
  screen.repaintRange(grid_, rect.left, rect.top, rect.right, rect.bottom);
  tell(DocumentChange::Cells, rect);
}

}  // namespace ombrex
