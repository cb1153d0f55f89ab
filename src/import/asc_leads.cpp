#include "import/asc_leads.h"

#include "symbols/symbol_table.h"

namespace ombrex::ascfit {
namespace {

// One axis: `along` the coordinate on it, `across` the other. A lead on the low edge leaves
// towards lower coordinates, one on the high edge towards higher ones.
struct Lead {
  long long pin, terminal;  // along the axis
  bool offLine;             // the pin lies on another row (column) than the lead
  bool low, high;           // the lead leaves on the low or the high edge
};

long long shiftFor(const std::vector<Lead>& leads) {
  bool wantHigh = false, wantLow = false, canHigh = true, canLow = true;
  for (const Lead& l : leads) {
    if (l.low) {
      wantHigh |= l.pin == l.terminal && l.offLine;
      canLow &= l.pin <= l.terminal - 1;
    }
    if (l.high) {
      wantLow |= l.pin == l.terminal && l.offLine;
      canHigh &= l.pin >= l.terminal + 1;
    }
  }
  if (wantHigh && !wantLow && canHigh) return 1;
  if (wantLow && !wantHigh && canLow) return -1;
  return 0;
}

}  // namespace

Point clearTurns(Point corner, const PinLeads& pins) {
  std::vector<Lead> columns, rows;
  // A pin without a lead inside the block's span (an op-amp's supply above it) is led to the
  // block's edge where it is: moving the block along that axis would put its wire on the body.
  bool fixedX = false, fixedY = false;
  for (const auto& [at, terminal] : pins) {
    if (terminal) continue;
    fixedX |= at.x >= corner.x && at.x < corner.x + kBlockColumns;
    fixedY |= at.y >= corner.y && at.y < corner.y + kBlockRows;
  }
  for (const auto& [at, terminal] : pins) {
    if (!terminal) continue;
    const Point cell{corner.x + terminal->x, corner.y + terminal->y};
    const bool top = terminal->y == 0, bottom = terminal->y == kBlockRows - 1;
    const bool left = terminal->x == 0 && !top && !bottom;
    const bool right = terminal->x == kBlockColumns - 1 && !top && !bottom;
    columns.push_back({at.x, cell.x, at.y != cell.y, left, right});
    rows.push_back({at.y, cell.y, at.x != cell.x, top, bottom});
  }
  return {corner.x + (fixedX ? 0 : shiftFor(columns)), corner.y + (fixedY ? 0 : shiftFor(rows))};
}

}  // namespace ombrex::ascfit
