#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/canvas.h"
#include "lines/magline_table.h"

namespace ombrex {

// What a MagLine routine chose, for the status panels. The routines only report it; whoever shows
// the line makes the texts (the replay for the last MagLine it ran, the editor for its preview),
// so a replay of thousands of MagLines formats nothing it does not show.
struct MagLineReport {
  enum class Kind : std::uint8_t { Table, Fixed };
  Kind kind = Kind::Table;
  // Table: the entries found at the start and the end (the entry count when none matched), the
  // leg order and the arrival direction, and the characters the entries gave (none when not
  // found).
  int startEntry = 0;
  int endEntry = 0;
  int direction = 0;
  int arrival = 0;
  bool hasStartChar = false;
  bool hasEndChar = false;
  std::uint8_t startChar = 0;
  std::uint8_t endChar = 0;
  // Fixed: the labels of the last start rule and of the end rules that fired, and how many rules
  // fired.
  std::string_view startLabel;
  std::array<std::string_view, 3> endLabels;
  int endRules = 0;
  int rules = 0;
};

// Writes what a MagLine found at its start and its end into panels 5 and 6, in plain words of
// the language the number names: the table MagLine its entries, the fixed one its rules.
void showMagLineReport(StatusPanels& status, const MagLineReport& report, int languageNumber);
// Texts at least as wide as any a MagLine writes into the panel, for sizing it.
std::vector<std::string> widestMagLineTexts(StatusPanel panel, int languageNumber);

// Coordinates are cells as the commands carry them (0..255; other values are limited into that
// range). The MagLines are not limited to the active size; cells beyond the 200 x 70 storage are
// skipped.

// The table-driven MagLine: end characters from the MagLine table, two legs and a corner,
// hopping over crossed wires with ")". Its report names the start entry (panel 5) and the end entry
// (panel 6). A start direction of 3 to 9 (the file accepts any digit) is taken as 0, horizontal
// first.
MagLineReport DrawMagLine(Canvas& canvas, const MagLineTable& table, int x1, int y1, int x2, int y2,
                          Write write);
// The legs and the corner; direction 1 vertical first, anything else horizontal first.
void DrawMagLineLegs(Canvas& canvas, int direction, int x1, int y1, int x2, int y2, Write write);
// The MagLine with built-in start and end rules (`MagL:0,...`). Its report gives panel 5 the
// label of the start rule, panel 6 those of the end rules and the count of all that fired. A
// neighbour beyond the 200 x 70 storage counts as empty.
MagLineReport DrawMagLineFixed(Canvas& canvas, int x1, int y1, int x2, int y2, Write write);

}  // namespace ombrex
