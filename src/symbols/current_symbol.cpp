/*
 * Keeps and transforms the symbol that the symbol tool stamps. It chooses the symbol from the
 * table, turns it through four orientations, mirrors it left to right, and stamps it onto a
 * canvas, or stamps a table block straight into a grid. Choosing and rotating reload the block
 * from the table and clear the mirrored flag, so the flag matches the block that is held. Each
 * change also updates the status panels.
 */
#include "symbols/current_symbol.h"

#include <algorithm>
#include <utility>

#include "base/messages.h"

namespace ombrex {
namespace {

constexpr int kOrientations = 4;

void clearMirrorNote(StatusPanels& status) {
  status.setPanelText(StatusPanel::Mirror, "");
}

}  // namespace

// The map is its own inverse, so mirroring a block twice gives back the original block.
std::uint8_t mirrorChar(std::uint8_t ch) {
  switch (ch) {
    case '(':
      return ')';
    case ')':
      return '(';
    case '/':
      return '\\';
    case '\\':
      return '/';
    case '<':
      return '>';
    case '>':
      return '<';
    default:
      return ch;
  }
}

SymbolBlock mirrored(const SymbolBlock& block) {
  SymbolBlock out;
  for (int row = 0; row < kBlockRows; ++row) {
    for (int column = 0; column < kBlockColumns; ++column) {
      // Output column c takes input column kBlockColumns - 1 - c, so output column 0 reads the
      // last input column.
      out.set(column, row, mirrorChar(block.at(kBlockColumns - 1 - column, row)));
    }
  }
  return out;
}

void chooseSymbol(CurrentSymbol& current, const SymbolTable& table, int number,
                  StatusPanels& status) {
  // An unknown number returns before any change, keeping the current number, block, orientation
  // and mirror state.
  if (!table.has(number)) return;
  current.number = number;
  // The block is reloaded in the orientation already chosen, so choosing a symbol does not reset
  // its rotation.
  current.block = table.block(number, current.orientation);
  current.isMirrored = false;
  clearMirrorNote(status);
}

void rotateSymbol(CurrentSymbol& current, const SymbolTable& table, int languageNumber,
                  StatusPanels& status) {
  current.isMirrored = false;
  clearMirrorNote(status);
  // 1 goes to 2, 2 to 3 and 3 to 4; 4, or any value outside 1..4, goes to 1.
  current.orientation =
      current.orientation >= 1 && current.orientation < kOrientations ? current.orientation + 1 : 1;
  current.block = table.block(current.number, current.orientation);
  // The angle is (orientation - 1) * 90, so orientation 3 shows "180".
  const std::string angle = std::to_string((current.orientation - 1) * 90);
  status.setPanelText(
      StatusPanel::Orientation,
      std::string(inLanguage(languageNumber, "Ausrichtung:", "Orientation:")) + angle);
}

void mirrorSymbol(CurrentSymbol& current, int languageNumber, StatusPanels& status) {
  SymbolBlock& block = current.block;
  constexpr int kLast = kBlockColumns - 1;
  for (int row = 0; row < kBlockRows; ++row) {
    // Pairs are swapped from the outer columns inward, and both cells pass through the mirror map;
    // the loop stops at half the width.
    for (int column = 0; column < kBlockColumns / 2; ++column) {
      const std::uint8_t left = block.at(column, row);
      block.set(column, row, mirrorChar(block.at(kLast - column, row)));
      block.set(kLast - column, row, mirrorChar(left));
    }
    block.set(kBlockColumns / 2, row, mirrorChar(block.at(kBlockColumns / 2, row)));
  }
  current.isMirrored = !current.isMirrored;
  // A second mirror restores the block, so the note is cleared rather than rewritten.
  if (!current.isMirrored) {
    clearMirrorNote(status);
  } else {
    status.setPanelText(StatusPanel::Mirror,
                        inLanguage(languageNumber, "Symbol vertikal gespiegelt", "Mirrored"));
  }
}

void stampCurrentSymbol(Canvas& canvas, const CurrentSymbol& current, int x, int y, Write write) {
  const int columns = canvas.grid().columns();
  const int rows = canvas.grid().rows();
  // A block starting past the right or bottom edge draws nothing; negative x or y still draws the
  // part that is inside.
  if (x >= columns || y >= rows) return;
  // With x = columns - 2, x2 is columns - 1, so only two block columns are drawn.
  const int x2 = std::min(x + kBlockColumns - 1, columns - 1);
  const int y2 = std::min(y + kBlockRows - 1, rows - 1);
  // A block hanging over the left or top edge loses the part outside, like the right and
  // bottom edges.
  canvas.drawCells(write, [&](auto put) {
    for (int column = std::max(x, 0); column <= x2; ++column) {
      for (int row = std::max(y, 0); row <= y2; ++row) {
        // Grid position minus origin gives the block cell: with x = -2, grid column 0 reads block
        // column 2.
        const std::uint8_t ch = current.block.at(column - x, row - y);
        // Zero bytes are empty cells and leave whatever the canvas already holds there.
        if (ch != 0) put(column, row, ch);
      }
    }
  });
}

void stampFromTable(Grid& grid, const SymbolTable& table, int symbol, int orientation, int x, int y,
                    bool isMirrored) {
  // Far outside the active area nothing lands, and x + column cannot overflow below.
  if (x >= grid.columns() || y >= grid.rows() || x <= -kBlockColumns || y <= -kBlockRows) return;
  // The block is looked up only after the bounds check, so a block far off the grid never touches
  // the table.
  const SymbolBlock& block = table.block(symbol, orientation);
  for (int row = 0; row < kBlockRows; ++row) {
    for (int column = 0; column < kBlockColumns; ++column) {
      // The mirrored read uses the same reversed column and character map as mirrored(), and it
      // leaves the table's block unchanged.
      const std::uint8_t ch = isMirrored ? mirrorChar(block.at(kBlockColumns - 1 - column, row))
                                         : block.at(column, row);
      // Each cell is checked against the active area, which clips the block on all four sides.
      if (ch != 0 && grid.inActiveArea(x + column, y + row)) grid.set(x + column, y + row, ch);
    }
  }
}

}  // namespace ombrex
