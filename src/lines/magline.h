#pragma once

#include "document/canvas.h"
#include "lines/magline_table.h"

namespace ombrex {

// Status bar panels the MagLines write (counted from 0).
inline constexpr int kMagLineInfoPanel = 4;
inline constexpr int kMagLineStartPanel = 5;
inline constexpr int kMagLineEndPanel = 6;

// The table-driven MagLine: end characters from the MagLine table, two legs and a corner,
// hopping over crossed wires with ")".
void DrawMagLine(Canvas& canvas, const MagLineTable& table, int x1, int y1, int x2, int y2,
                 Write write);
// The legs and the corner; direction 0 horizontal first, 1 vertical first.
void DrawMagLineLegs(Canvas& canvas, int direction, int x1, int y1, int x2, int y2, Write write);
// The MagLine with built-in start and end rules (`MagL:0,...`).
void DrawMagLineFixed(Canvas& canvas, int x1, int y1, int x2, int y2, Write write);

}  // namespace ombrex
