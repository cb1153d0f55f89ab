#include <utility>

#include "base/messages.h"
#include "document/document.h"

namespace ombrex {
namespace {

void recordStep(Document& document, ListDiff diff, Step step) {
  // A grid with items drawn after the tables changed is no drawing of its list.
  const Grid* grid = gridShowsTables(document) ? &document.grid : nullptr;
  switch (step) {
    case Step::New:
      document.history.record(std::move(diff), grid);
      break;
    case Step::JoinLast:
      document.history.joinLast(diff, document.commands, grid);
      break;
    case Step::Reset:
      document.history.reset(document.grid);
      break;
  }
}

void finish(Document& document) {
  ++document.revision;
  if (document.changed) document.changed();
}

// Brings the grid to the state the history reached: its kept grid, or a replay.
ReplayResult showState(Document& document, std::optional<Grid> grid) {
  ReplayResult result;
  if (grid && gridShowsTables(document) && grid->columns() == document.grid.columns() &&
      grid->rows() == document.grid.rows()) {
    document.grid = *grid;
    document.screen.fullRepaint(document.grid);
  } else {
    result = replay(document);
    document.history.keepGrid(document.grid);
  }
  finish(document);
  return result;
}

}  // namespace

ReplayResult appendCommands(Document& document, const std::vector<std::string>& lines, Step step) {
  ReplayResult result;
  if (lines.empty()) return result;
  if (document.commands.size() + lines.size() > kMaxReplayLines) {
    result.messages.push_back(bilingual(messages::kListFull));
    return result;
  }
  ListEdit edit{document.commands.size(), {}, {}};
  Canvas canvas = document.canvas();
  for (const std::string& line : lines) {
    document.commands.push_back(line);
    const std::size_t last = document.commands.size() - 1;
    edit.inserted.push_back(document.commands, last);
    const LineCommand parsed = document.commands.command(last);
    if (parsed.status == ParseStatus::Ok) {
      MagLineReport report;
      applyCommand(canvas, parsed.command, document.symbols, document.magLines, &report);
      if (parsed.command.kind == CommandKind::MagLine)
        showMagLineReport(document.status, report, document.languageNumber);
    }
  }
  ListDiff diff;
  diff.push_back(std::move(edit));
  recordStep(document, std::move(diff), step);
  finish(document);
  return result;
}

ReplayResult replaceCommands(Document& document, CommandList lines, Step step) {
  // The same list again (a hand edit typed and taken back) is no action to undo.
  if (step == Step::New && lines == document.commands) return replay(document);
  ListDiff diff;
  if (step != Step::Reset) diff = diffLists(document.commands, lines);
  document.commands = std::move(lines);
  ReplayResult result = replay(document);
  recordStep(document, std::move(diff), step);
  finish(document);
  return result;
}

ReplayResult undo(Document& document) {
  if (document.history.canUndo()) {
    History::Moved moved = document.history.undo(document.commands);
    return showState(document, std::move(moved.grid));
  }
  // Nothing recorded to take back (an opened circuit): the last line goes, as an older step that
  // redo can bring back.
  if (document.commands.empty()) return replay(document);
  ListDiff diff(1);
  diff[0].at = document.commands.size() - 1;
  diff[0].inserted.push_back(document.commands.back());
  document.history.prependDone(std::move(diff));
  History::Moved moved = document.history.undo(document.commands);
  return showState(document, std::move(moved.grid));
}

ReplayResult redo(Document& document) {
  if (!document.history.canRedo()) return {};
  History::Moved moved = document.history.redo(document.commands);
  return showState(document, std::move(moved.grid));
}

bool gridShowsTables(Document& document) {
  const std::optional<DrawnTables>& drawn = document.drawnWith;
  if (drawn && drawn->symbols == document.symbols && drawn->magLines == document.magLines) {
    return true;
  }
  document.history.forgetGrids();
  document.drawnWith.reset();
  return false;
}

}  // namespace ombrex
