/*
 * Turns LTspice coupling directives over two inductors into transformer data for the importer.
 * coupledWindings scans directive texts for four-field K lines and pairs the two named symbols
 * when both are upright windings side by side. transformerLabel builds the label from the
 * coupling's name and the windings' inductances. placeTransformer sets the library's transformer
 * block over the four winding pins.
 */
#include "import/asc_coupling.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "base/fields.h"
#include "base/windows1252.h"
#include "circuit/spice_value.h"
#include "circuit/wire_table.h"
#include "import/asc_import.h"
#include "import/asc_layout_cells.h"
#include "import/asc_room.h"

namespace ombrex::ascfit {
namespace {

// The inductor's pins as LTspice places them, first pin first; none for another symbol or a
// winding that does not stand upright with its first pin on top.
std::optional<std::pair<Point, Point>> uprightWinding(const AscSymbol& symbol) {
  const std::string name = lowerAscii(symbolNameComponent(symbol.name));
  if (name != "ind" && name != "ind2") return std::nullopt;
  // These two offsets are the winding's pins at R0. After turning, equal x and a smaller y for the
  // first pin (y grows downwards) mean the winding is upright with its first pin on top.
  const Point a = orient({16, 16}, symbol.orientation), b = orient({16, 96}, symbol.orientation);
  if (a.x != b.x || a.y >= b.y) return std::nullopt;
  return std::pair{Point{symbol.at.x + a.x, symbol.at.y + a.y},
                   Point{symbol.at.x + b.x, symbol.at.y + b.y}};
}

}  // namespace

std::vector<Winding> coupledWindings(const Schematic& schematic) {
  std::vector<Winding> windings(schematic.symbols.size());
  auto symbolNamed = [&](std::string_view reference) {
    int found = -1;
    for (std::size_t i = 0; i < schematic.symbols.size(); ++i) {
      // Names compare without regard to ASCII case, so "l1" finds "L1".
      if (upperAscii(schematic.symbols[i].instName) == upperAscii(reference)) {
        if (found >= 0) return -1;  // two of one name: which is meant is unclear
        found = static_cast<int>(i);
      }
    }
    return found;
  };
  for (const AscText& text : schematic.texts) {
    if (text.text.empty() || text.text[0] != '!') continue;
    for (const std::string& row : textRows(text.text)) {
      const std::vector<std::string_view> fields = words(row);
      // "K1 L1 L2 0.99": a coupling of exactly two windings.
      if (fields.size() != 4 || (fields[0][0] != 'K' && fields[0][0] != 'k')) continue;
      const int a = symbolNamed(fields[1]), b = symbolNamed(fields[2]);
      // A winding joins only one transformer: once it is paired, later directives naming it are
      // skipped, as are couplings of a symbol with itself and unknown or ambiguous names.
      if (a < 0 || b < 0 || a == b || windings[a].partner >= 0 || windings[b].partner >= 0) {
        continue;
      }
      const auto wa = uprightWinding(schematic.symbols[a]);
      const auto wb = uprightWinding(schematic.symbols[b]);
      // Two windings in one column are stacked, not side by side, and stay inductors.
      if (!wa || !wb || wa->first.x == wb->first.x) continue;
      windings[a] = {b, std::string(fields[0])};
      windings[b] = {a, std::string(fields[0])};
    }
  }
  return windings;
}

std::string transformerLabel(std::string_view coupling, std::string_view left,
                             std::string_view right) {
  std::string label;
  // "KT1" gives "T1"; "K1", whose remainder does not read as a reference, keeps its whole name.
  if (circuit_cells::readsAsReference(coupling.substr(1))) {
    label = std::string(coupling.substr(1));
  } else if (circuit_cells::readsAsReference(coupling)) {
    label = std::string(coupling);
  }
  const auto primary = readSpiceNumber(windows1252ToUtf8(left));
  const auto secondary = readSpiceNumber(windows1252ToUtf8(right));
  if (!primary || !secondary || primary->value <= 0 || secondary->value <= 0) return label;
  // The turns ratio is the square root of the inductance ratio: 576m over 1m gives 24, printed
  // "24:1". A ratio within 0.1% of a whole number prints whole, and others print with three
  // significant digits, such as "2.5:1".
  const double ratio = std::sqrt(primary->value / secondary->value);
  char text[32];
  if (std::abs(ratio - std::round(ratio)) < 1e-3 * ratio) {
    std::snprintf(text, sizeof text, "%.0f:1", std::round(ratio));
  } else {
    std::snprintf(text, sizeof text, "%.3g:1", ratio);
  }
  return label.empty() ? std::string(text) : label + " " + text;
}

TransformerPlace placeTransformer(const std::array<Point, 4>& pins, const TerminalEntry& entry) {
  // The library's transformer: leads 1 and 3 one winding, 2 and 4 the other, 1 and 2 on top.
  std::array<Point, 4> leads{Point{2, 0}, Point{6, 0}, Point{2, 5}, Point{6, 5}};
  const auto& cells = entry.terminals[0];
  // The entry's own lead cells replace the defaults only when its first terminal list has exactly
  // four cells; an empty cell keeps its default.
  for (std::size_t k = 0; k < 4 && cells.size() == 4; ++k) {
    if (cells[k]) leads[k] = {cells[k]->column, cells[k]->row};
  }
  std::vector<long long> xs, ys;
  for (std::size_t k = 0; k < 4; ++k) {
    xs.push_back(pins[k].x - leads[k].x);
    ys.push_back(pins[k].y - leads[k].y);
  }
  TransformerPlace place;
  // Each pin proposes the corner that would put its lead on it, and the corner takes the median of
  // the proposals per axis. Pins at (10,3), (14,3), (10,8) and (14,8) with the default leads all
  // propose (8,3).
  place.corner = {median(xs), median(ys)};
  for (std::size_t k = 0; k < 4; ++k) {
    place.terminals[k] = {place.corner.x + leads[k].x, place.corner.y + leads[k].y};
  }
  return place;
}

}  // namespace ombrex::ascfit
