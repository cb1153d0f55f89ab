#include "editor/paste_preview.h"

namespace ombrex {
namespace {

// The screen text stamp shows no more of a line than this.
constexpr std::size_t kMaxStampLength = 255;

}  // namespace

void stampScreenText(Screen& screen, const Grid& grid, std::string_view text, int x, int y) {
  // Rows outside the active area are off the surface; nothing there would be seen.
  if (y < 0 || y >= grid.rows()) return;
  text = text.substr(0, kMaxStampLength);
  for (std::size_t j = 0; j < text.size(); ++j) {
    const int column = x + static_cast<int>(j);
    if (column >= grid.columns() - 1) break;
    if (column >= 0 && text[j] != ' ') screen.draw(column, y, static_cast<std::uint8_t>(text[j]));
  }
}

void drawPasteBufferPreview(Screen& screen, const Grid& grid, const PasteBuffer& buffer, int x,
                            int y) {
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    const int row = y + static_cast<int>(i);
    if (row >= grid.rows()) break;
    stampScreenText(screen, grid, buffer[i], x, row);
  }
}

}  // namespace ombrex
