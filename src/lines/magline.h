#pragma once

#include "base/canvas.h"
#include "lines/magline_table.h"

namespace ombrex {

// Status bar panels the MagLines write (counted from 0).
inline constexpr int kMagLineInfoPanel = 4;
inline constexpr int kMagLineStartPanel = 5;
inline constexpr int kMagLineEndPanel = 6;

// Coordinates are cells as the commands carry them (0..255; other values are limited into that
// range). The MagLines are not limited to the active size; cells beyond the 200 x 70 storage are
// skipped.

// The table-driven MagLine: end characters from the MagLine table, two legs and a corner,
// hopping over crossed wires with ")". Panel 5 tells the start entry, panel 6 the end entry; a
// character that was not found shows as nothing. A start direction of 3 to 9 (the file accepts
// any digit) is taken as 0, horizontal first.
void DrawMagLine(Canvas& canvas, const MagLineTable& table, int x1, int y1, int x2, int y2,
                 Write write);
// The legs and the corner; direction 1 vertical first, anything else horizontal first.
void DrawMagLineLegs(Canvas& canvas, int direction, int x1, int y1, int x2, int y2, Write write);
// The MagLine with built-in start and end rules (`MagL:0,...`). Panel 5 gets the labels of the
// rules that fired and their count, panel 4 the coordinates. A neighbour beyond the 200 x 70
// storage counts as empty.
void DrawMagLineFixed(Canvas& canvas, int x1, int y1, int x2, int y2, Write write);

}  // namespace ombrex
