#include <algorithm>
#include <string>

#include "base/file_io.h"
#include "base/messages.h"
#include "document/command.h"
#include "editor/editor.h"
#include "lines/cell_coordinate.h"
#include "textio/ascii_text.h"
#include "textio/paste_buffer.h"

namespace ombrex {
namespace {

// The command line again with its shifted numbers.
std::string rebuilt(Command command, const SymbolTable& symbols) {
  std::string name;
  if (command.kind == CommandKind::Comp && symbols.has(command.numbers[0])) {
    // The symbol list's current name, when the library has the symbol.
    name = symbols.name(command.numbers[0]);
    command.text = name;
  } else if (command.kind == CommandKind::Text) {
    // A longer column number must not push the line past what the replay reads.
    const std::size_t numbers = formatCommand({command.kind, command.numbers, 0, {}}).size();
    const std::size_t room = kMaxCommandLength > numbers ? kMaxCommandLength - numbers : 0;
    command.text = command.text.substr(0, room);
  }
  return formatCommand(command);
}

}  // namespace

void Editor::restartSelectionTool() {
  selectTool(Tool::Selection);
}

void Editor::selectionPress() {
  auto& phase = std::get<SelectionTool>(state_).phase;
  if (std::holds_alternative<SelectionTool::WaitingForCorner>(phase)) {
    phase = SelectionTool::Dragging{current_};
    return;
  }
  if (const auto* fixed = std::get_if<SelectionTool::Fixed>(&phase)) {
    // The target of a move or copy.
    applySelection(*fixed, current_);
    return;
  }
  const Cell a = std::get<SelectionTool::Dragging>(phase).firstCorner;
  const Cell b = current_;
  const SelectionTool::Fixed fixed{a,
                                   {std::min(a.column, b.column), std::min(a.row, b.row),
                                    std::max(a.column, b.column), std::max(a.row, b.row)},
                                   SelectionAction::Cancel};
  phase = fixed;
  const SelectionAction action = host_.askSelectionAction();
  // The dialog runs no editor code, so the phase is still the fixed rectangle.
  std::get<SelectionTool::Fixed>(phase).action = action;
  switch (action) {
    case SelectionAction::Cancel:
      document_.screen.fullRepaint(document_.grid());
      restartSelectionTool();
      return;
    case SelectionAction::CopyText: {
      const std::vector<std::string> lines =
          clipboardLines(document_.grid(), std::get<SelectionTool::Fixed>(phase).rect);
      host_.setClipboardText(joinLinesCrLf(lines));
      document_.screen.fullRepaint(document_.grid());
      restartSelectionTool();
      return;
    }
    case SelectionAction::Delete:
      applySelection(std::get<SelectionTool::Fixed>(phase), current_);
      return;
    case SelectionAction::Move:
    case SelectionAction::Copy:
      break;
  }
  const CellRect& r = fixed.rect;
  const Grid& grid = document_.grid();
  pasteBuffer_ = copyGridRectangle(grid, r.left, r.top, r.right, r.bottom);
  // The green frame goes; a move also blanks the area, whose content now floats.
  document_.screen.repaintOutline(grid, a.column, a.row, preview_.column, preview_.row);
  if (action == SelectionAction::Move) document_.liftCells(r);
}

void Editor::applySelection(SelectionTool::Fixed fixed, Cell target) {
  // The floating block goes; a copy draws only its new commands.
  erasePreview();
  const CellRect r = fixed.rect;
  const SelectionAction action = fixed.action;
  const int dx = target.column - r.left;
  const int dy = target.row - r.top;
  const auto inside = [&r](int column, int row) {
    return column >= r.left && column <= r.right && row >= r.top && row <= r.bottom;
  };

  struct Change {
    std::size_t index;
    std::string line;  // the shifted line; unused for a delete
  };
  // Collected first, so a move or copy that would push a point off the command's 0..255 range
  // can be refused before any line changes. Walking from the end keeps the indexes of the lines
  // still to come valid while lines are deleted.
  std::vector<Change> changes;
  bool offTheGrid = false;
  for (std::size_t i = document_.commands().size(); i-- > 0;) {
    const std::string_view line = document_.commands()[i];
    const std::optional<CommandKind> kind = writtenKind(line);
    if (!kind || !commandSpec(*kind).hasPoints()) continue;
    ParsedCommand parsed = parseCommand(line);
    if (parsed.status != ParseStatus::Ok) continue;
    auto& n = parsed.command.numbers;
    const CommandSpec& spec = commandSpec(*kind);
    const bool aIn = inside(n[spec.firstPoint], n[spec.firstPoint + 1]);
    const bool bIn = spec.secondPoint >= 0 && inside(n[spec.secondPoint], n[spec.secondPoint + 1]);
    if (!aIn && !bIn) continue;
    if (action != SelectionAction::Delete) {
      for (const auto& [in, at] :
           {std::pair{aIn, spec.firstPoint}, std::pair{bIn, spec.secondPoint}}) {
        if (!in) continue;
        n[at] += dx;
        n[at + 1] += dy;
        if (n[at] < 0 || n[at] > kMaxCellCoordinate || n[at + 1] < 0 ||
            n[at + 1] > kMaxCellCoordinate) {
          offTheGrid = true;
        }
      }
    }
    changes.push_back({i, action == SelectionAction::Delete
                              ? std::string()
                              : rebuilt(parsed.command, document_.symbols())});
  }

  // The rectangle is done with, whatever follows.
  std::get<SelectionTool>(state_).phase = SelectionTool::WaitingForCorner{};
  if (offTheGrid || changes.empty()) {
    if (offTheGrid) host_.showMessage(bilingual(messages::kSelectionOffTheGrid));
    // Brings back the blanked area of a refused move.
    showReplayMessages(document_.replay());
  } else if (action == SelectionAction::Copy) {
    // Appended in the walk's order, the reverse of their source lines.
    std::vector<std::string> copies;
    for (Change& change : changes) copies.push_back(std::move(change.line));
    record(copies);
  } else {
    CommandList lines = document_.commands();
    for (const Change& change : changes) {
      if (action == SelectionAction::Delete) {
        lines.erase(change.index);
      } else {
        lines.replace(change.index, change.line);
      }
    }
    rewrite(std::move(lines));
  }
  restartSelectionTool();
}

}  // namespace ombrex
