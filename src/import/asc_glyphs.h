#pragma once

#include <cstdint>
#include <vector>

#include "import/asc_layout.h"

namespace ombrex::ascfit {

// The character a wire cell needs beyond the plain "-" and "|" its line draws, so the drawing
// joins exactly where LTspice joins: a corner "." (opening down) or "'" (opening up), a T or a
// meeting of four wires where one ends "+". Four wires that only pass each other stay a crossing.
struct Glyph {
  Point at;
  std::uint8_t ch = 0;
};
std::vector<Glyph> wireGlyphs(const std::vector<Segment>& wires);

}  // namespace ombrex::ascfit
