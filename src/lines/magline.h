#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/canvas.h"
#include "lines/magline_table.h"

namespace ombrex {

// Status bar panels the MagLines write (counted from 0).
inline constexpr int kMagLineInfoPanel = 4;
inline constexpr int kMagLineStartPanel = 5;
inline constexpr int kMagLineEndPanel = 6;

// What a MagLine routine chose, for the status panels. The routines only report it; whoever shows
// the line makes the texts (the replay for the last MagLine it ran, the editor for its preview),
// so a replay of thousands of MagLines formats nothing it does not show.
struct MagLineReport {
  enum class Kind : std::uint8_t { Table, Fixed };
  Kind kind = Kind::Table;
  // Table: the entries found at the start and the end (the entry count when none matched), the
  // leg order and the arrival direction, and the characters shown (none when not found; the end
  // shows the start's character when the end found none).
  int startEntry = 0;
  int endEntry = 0;
  int direction = 0;
  int arrival = 0;
  bool hasStartChar = false;
  bool hasEndChar = false;
  std::uint8_t startChar = 0;
  std::uint8_t endChar = 0;
  // Fixed: the labels of the last start rule and of the end rules that fired, how many rules
  // fired, and the line's cells.
  std::string_view startLabel;
  std::array<std::string_view, 3> endLabels;
  int endRules = 0;
  int rules = 0;
  std::array<int, 4> cells{};
};

// Writes a MagLine's texts into the panels: the table MagLine into panels 5 and 6, the fixed one
// into panels 5 and 4.
void showMagLineReport(StatusPanels& status, const MagLineReport& report);

// Coordinates are cells as the commands carry them (0..255; other values are limited into that
// range). The MagLines are not limited to the active size; cells beyond the 200 x 70 storage are
// skipped.

// The table-driven MagLine: end characters from the MagLine table, two legs and a corner,
// hopping over crossed wires with ")". Its report names the start entry (panel 5) and the end entry
// (panel 6); a character that was not found shows as nothing. A start direction of 3 to 9 (the file
// accepts any digit) is taken as 0, horizontal first.
MagLineReport DrawMagLine(Canvas& canvas, const MagLineTable& table, int x1, int y1, int x2, int y2,
                          Write write);
// The legs and the corner; direction 1 vertical first, anything else horizontal first.
void DrawMagLineLegs(Canvas& canvas, int direction, int x1, int y1, int x2, int y2, Write write);
// The MagLine with built-in start and end rules (`MagL:0,...`). Its report gives panel 5 the
// labels of the rules that fired and their count, panel 4 the coordinates. A neighbour beyond the
// 200 x 70 storage counts as empty.
MagLineReport DrawMagLineFixed(Canvas& canvas, int x1, int y1, int x2, int y2, Write write);

}  // namespace ombrex
