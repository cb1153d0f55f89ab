/*
 * Records text as `text` commands, clipped to the grid's width and split so no command exceeds the
 * comma limit.
 */
#include "textio/text_commands.h"

#include <algorithm>
#include <cstddef>

#include "base/grid.h"
#include "document/command.h"

namespace ombrex {

std::vector<std::string> textCommands(std::string_view text, int x, int y) {
  // Keeps kGridColumns - x bytes, none when x is past the last column.
  text = text.substr(0, static_cast<std::size_t>(std::max(0, kGridColumns - x)));
  std::vector<std::string> commands;
  std::size_t start = 0;
  int commas = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ',') continue;
    if (commas == kMaxCommasInText) {
      commands.push_back(formatText(text.substr(start, i - start), x + static_cast<int>(start), y));
      // The next piece begins with this comma, so the pieces join back to the clipped text.
      start = i;
      commas = 0;
    }
    ++commas;
  }
  commands.push_back(formatText(text.substr(start), x + static_cast<int>(start), y));
  return commands;
}

}  // namespace ombrex
