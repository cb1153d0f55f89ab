#include <string>
#include <vector>

#include "document/command.h"
#include "editor/editor.h"

namespace ombrex {
namespace {

struct PickedItem {
  std::size_t index;  // of the command line; any length of list
  CommandKind kind;
};

// The cell by which an item is picked: a symbol's top left cell, a line's first point, a text's
// first character.
Cell anchorOf(const Command& command) {
  const int at = commandSpec(command.kind).firstPoint;
  return {command.numbers[at], command.numbers[at + 1]};
}

// The chooser's entry: "Item:", "Line:" or "text:", the command's index, ": " and the symbol's
// name, the line's end mark as a character or the text.
std::string chooserEntry(std::size_t index, const Command& command, const SymbolTable& symbols) {
  const std::string number = std::to_string(index) + ": ";
  switch (command.kind) {
    case CommandKind::Comp:
      return "Item:" + number + symbols.name(command.numbers[0]);
    case CommandKind::Line:
      return "Line:" + number + static_cast<char>(command.numbers[0]);
    case CommandKind::Text:
      return "text:" + number + std::string(command.text);
    default:
      return {};
  }
}

}  // namespace

void Editor::startMoveDeleteTool() {
  if (tool() == Tool::Symbol) {
    const Cell p = preview_;
    document_.screen.repaintRange(document_.grid(), p.column, p.row, p.column + kBlockColumns,
                                  p.row + kBlockRows);
  }
  enterTool(MoveDeleteTool{});
}

void Editor::pickItem() {
  Screen& screen = document_.screen;
  const Grid& grid = document_.grid();
  std::vector<PickedItem> found;
  std::vector<std::string> entries;
  // Every anchor gets a red "x" on the screen, so a miss shows the user where items can be
  // picked; the replay after a pick takes the marks away.
  screen.setInk(Ink::Red);
  for (std::size_t i = 0; i < document_.commands().size(); ++i) {
    const std::string_view line = document_.commands()[i];
    const std::optional<CommandKind> kind = writtenKind(line);
    if (!kind || !commandSpec(*kind).picked) continue;
    const ParsedCommand parsed = parseCommand(line);
    if (parsed.status != ParseStatus::Ok) continue;
    const Cell anchor = anchorOf(parsed.command);
    if (grid.inActiveArea(anchor.column, anchor.row)) screen.draw(anchor.column, anchor.row, 'x');
    if (anchor == current_) {
      found.push_back({i, *kind});
      entries.push_back(chooserEntry(i, parsed.command, document_.symbols()));
    }
  }
  screen.setInk(Ink::Normal);
  if (found.empty()) return;

  std::size_t chosen = 0;
  if (found.size() > 1) {
    // Closed without a click, the chooser picks the first entry.
    const std::optional<std::size_t> answer = host_.chooseOverlappingItem(entries);
    if (answer && *answer < found.size()) chosen = *answer;
  }
  const PickedItem item = found[chosen];
  // The parsed text is a view into the line about to be deleted.
  const std::string line(document_.commands()[item.index]);
  const Command command = parseCommand(line).command;
  CommandList rest = document_.commands();
  rest.erase(item.index);
  rewrite(std::move(rest));

  // The item's tool with the item's settings, so the next press places it again.
  switch (item.kind) {
    case CommandKind::Comp: {
      const int number = command.numbers[0];
      const int orientation = command.numbers[1];
      if (document_.symbols().has(number) && orientation >= 1 && orientation <= 4) {
        symbol_.orientation = orientation;
      }
      chooseSymbolFromList(number - 1);
      if (command.flag == 's' && symbol_.number == number) {
        mirrorSymbol();
        host_.toolChanged();
      }
      break;
    }
    case CommandKind::Line:
      // The straight-line check later in the same press takes the pressed cell, the old line's
      // first point, as the new first point.
      selectStraightLineTool(static_cast<std::uint8_t>(command.numbers[0]));
      break;
    case CommandKind::Text:
      host_.setTextEditText(command.text);
      selectTextTool(command.text);
      break;
    default:
      break;
  }
  pickRevision_ = document_.revision();
}

}  // namespace ombrex
