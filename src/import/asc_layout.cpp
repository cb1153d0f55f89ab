#include "import/asc_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>

#include "base/fields.h"
#include "circuit/wire_table.h"
#include "import/asc_axis.h"
#include "import/asc_coupling.h"
#include "import/asc_gates.h"
#include "import/asc_import.h"
#include "import/asc_labels.h"
#include "import/asc_layout_cells.h"
#include "import/asc_leads.h"
#include "import/asc_part_lookup.h"
#include "import/asc_room.h"
#include "import/asc_spacing.h"

namespace ombrex::ascfit {
namespace {

// How many rows (and twice as many columns) a text may move to find free cells.
constexpr long long kTextReach = 8;

class LayoutBuilder {
 public:
  LayoutBuilder(const Schematic& s, const SymbolTable& symbols, const AscFitData& data,
                const std::vector<Resolved>& resolved, int unitsX, int unitsY)
      : s_(s), symbols_(symbols), data_(data), resolved_(resolved), ux_(unitsX), uy_(unitsY) {
    // Everything the placing asks about a point, indexed once so that each question costs
    // the same however large the schematic is.
    for (const AscWire& w : s.wires) {
      middles_.add(w.a, w.b);
      ends_.insert(w.a);
      ends_.insert(w.b);
      for (const auto& [end, other] : {std::pair{w.a, w.b}, std::pair{w.b, w.a}}) {
        WireEnds& at = wireEnds_[end];
        ++at.count;
        at.left += other.x < end.x;
        at.right += other.x > end.x;
        at.up += other.y < end.y;
        at.down += other.y > end.y;
      }
    }
    for (const AscFlag& f : s.flags) {
      ends_.insert(f.at);
      flagPoints_.insert(f.at);
    }
    for (std::size_t i = 0; i < s.symbols.size(); ++i) {
      for (const LtShape* shape : resolved[i].shapes) {
        for (const LtPin& pin : *shape) {
          const Point o = orient({pin.x, pin.y}, s.symbols[i].orientation);
          knownPins_.insert({s.symbols[i].at.x + o.x, s.symbols[i].at.y + o.y});
          ++pinsAt_[{s.symbols[i].at.x + o.x, s.symbols[i].at.y + o.y}];
        }
      }
      if (resolved[i].number < 0 || resolved[i].gate) {
        unknownNear_[bucket(s.symbols[i].at)].push_back(i);
      }
    }
    for (const Point& end : ends_) endsNear_[bucket(end)].push_back(end);
  }

  Layout build() {
    for (std::size_t i = 0; i < s_.symbols.size(); ++i) fits_.push_back(fitOf(i));
    if (transformer_ > 0 && terminalEntry(data_, symbols_.name(transformer_))) {
      coupled_ = coupledWindings(s_);
    }
    coupled_.resize(s_.symbols.size());
    buildAxes();
    spaceBlocks();
    for (const AscWire& w : s_.wires) addWire(cell(w.a), cell(w.b));
    for (std::size_t i = 0; i < s_.symbols.size(); ++i) placeSymbol(i);
    for (const AscFlag& f : s_.flags) {
      // A ground or rail on a pin the drawing has no lead for would stand alone, joined to
      // nothing: the drawing cannot show that pin's net.
      if (onLeadlessPin(f.at)) continue;
      if (f.name == "0") placeGround(cell(f.at));
      if (railFlag(f)) placeRail(f);
    }
    for (const AscText& t : s_.texts) placeText(t);
    for (const AscFlag& f : s_.flags) {
      if ((f.name != "0" && !railFlag(f)) || onLeadlessPin(f.at)) placeFlag(f);
    }
    for (const LabelGroup& group : pendingLabels_) labels_.placeGroup(group);
    return std::move(layout_);
  }

 private:
  Point cell(Point units) const { return {xMap_(units.x), yMap_(units.y)}; }

  // How a symbol is drawn: the pin layout whose pins meet the most wire ends and flags, and the
  // block cell of each pin's lead (none for a pin the drawn symbol has no lead for). No layout
  // for a symbol placed by its pick point.
  struct SymbolFit {
    const LtShape* shape = nullptr;
    std::vector<std::optional<Point>> terminals;
  };
  SymbolFit fitOf(std::size_t index) const {
    const AscSymbol& symbol = s_.symbols[index];
    const Resolved& r = resolved_[index];
    const AscOrientation o = symbol.orientation;
    SymbolFit fit;
    int best = -1;
    for (const LtShape* candidate : r.shapes) {
      const int n = hits(symbol, *candidate);
      if (n > best) {
        best = n;
        fit.shape = candidate;
      }
    }
    if (fit.shape && best == 0 && !r.direct) fit.shape = nullptr;
    const auto* terminals =
        r.entry && !r.entry->ltspiceName.empty() ? &r.entry->terminals[o.number - 1] : nullptr;
    if (r.number < 0 || !terminals) fit.shape = nullptr;
    if (!fit.shape) return fit;
    for (const LtPin& pin : *fit.shape) {
      std::optional<Point> terminal;
      if (pin.role >= 0 && pin.role < static_cast<int>(terminals->size()) &&
          (*terminals)[pin.role]) {
        const BlockCell t = *(*terminals)[pin.role];
        terminal = Point{o.isMirrored ? kBlockColumns - 1 - t.column : t.column, t.row};
      }
      fit.terminals.push_back(terminal);
    }
    return fit;
  }

  Point pinAt(std::size_t index, const LtPin& pin) const {
    const AscSymbol& symbol = s_.symbols[index];
    const Point o = orient({pin.x, pin.y}, symbol.orientation);
    return {symbol.at.x + o.x, symbol.at.y + o.y};
  }

  // The two axes: every wire end, flag and pin keeps a cell of its own, and a part's pins lie
  // at least as far apart as the leads of its symbol.
  void buildAxes() {
    std::vector<long long> xs, ys;
    std::vector<AxisMap::Gap> xGaps, yGaps;
    for (const Point& p : ends_) {
      xs.push_back(p.x);
      ys.push_back(p.y);
    }
    for (std::size_t i = 0; i < fits_.size(); ++i) {
      if (!fits_[i].shape) continue;
      const LtShape& shape = *fits_[i].shape;
      for (std::size_t a = 0; a < shape.size(); ++a) {
        const Point pa = pinAt(i, shape[a]);
        xs.push_back(pa.x);
        ys.push_back(pa.y);
        const auto& ta = fits_[i].terminals[a];
        for (std::size_t b = 0; b < shape.size() && ta; ++b) {
          const Point pb = pinAt(i, shape[b]);
          const auto& tb = fits_[i].terminals[b];
          if (!tb) continue;
          // A lead that leaves the block towards the other pin's far side gets a cell of wire
          // beyond it, so a wire that turns at the pin turns on a wire cell, not on the lead.
          const bool aUp = ta->y == 0, bDown = tb->y == kBlockRows - 1;
          const bool aLeft = ta->x == 0 && !aUp && ta->y != kBlockRows - 1;
          const bool bRight = tb->x == kBlockColumns - 1 && !bDown && tb->y != 0;
          if (pa.x < pb.x && tb->x > ta->x) {
            xGaps.push_back({pa.x, pb.x, tb->x - ta->x + aLeft + bRight});
          }
          if (pa.y < pb.y && tb->y > ta->y) {
            yGaps.push_back({pa.y, pb.y, tb->y - ta->y + aUp + bDown});
          }
        }
      }
    }
    // A transformer's windings at least its leads apart.
    for (std::size_t i = 0; i < coupled_.size(); ++i) {
      const auto j = static_cast<std::size_t>(coupled_[i].partner);
      if (coupled_[i].partner < 0 || !fits_[i].shape || !fits_[j].shape) continue;
      const Point a = pinAt(i, fits_[i].shape->front()), b = pinAt(j, fits_[j].shape->front());
      if (a.x < b.x) xGaps.push_back({a.x, b.x, kWindingColumns + 1});
    }
    xGaps.insert(xGaps.end(), spacing_.x.begin(), spacing_.x.end());
    yGaps.insert(yGaps.end(), spacing_.y.begin(), spacing_.y.end());
    xMap_ = AxisMap(std::move(xs), xGaps, ux_);
    yMap_ = AxisMap(std::move(ys), yGaps, uy_);
  }

  // Blocks drawn into each other where the schematic packs parts closer than their drawn
  // symbols: the axes stretched between them until each has room (a few rounds, as parting
  // two may press a third).
  void spaceBlocks() {
    for (int round = 0; round < 4; ++round) {
      std::vector<BlockSpan> spans;
      for (std::size_t i = 0; i < fits_.size(); ++i) {
        const std::optional<Point> corner = shapeCorner(i);
        if (!corner) continue;
        const Ink ink =
            inkOf(shownBlock(symbols_, resolved_[i].number, s_.symbols[i].orientation), *corner);
        spans.push_back({pinAt(i, fits_[i].shape->front()), ink.low, ink.high});
      }
      const SpacingGaps more = gapsBetweenBlocks(spans, xMap_, yMap_);
      if (more.x.empty() && more.y.empty()) return;
      spacing_.x.insert(spacing_.x.end(), more.x.begin(), more.x.end());
      spacing_.y.insert(spacing_.y.end(), more.y.begin(), more.y.end());
      buildAxes();
    }
  }

  // Where a part drawn on its pins has its block: each lead as near its pin as the others let
  // it be. None for a part placed by its pick point.
  std::optional<Point> shapeCorner(std::size_t index) const {
    const LtShape* shape = fits_[index].shape;
    if (!shape || resolved_[index].number < 0) return std::nullopt;
    std::vector<long long> xs, ys;
    PinLeads pins;
    for (std::size_t k = 0; k < shape->size(); ++k) {
      const std::optional<Point>& terminal = fits_[index].terminals[k];
      const Point at = cell(pinAt(index, (*shape)[k]));
      pins.push_back({at, terminal});
      if (!terminal) continue;
      xs.push_back(at.x - terminal->x);
      ys.push_back(at.y - terminal->y);
    }
    if (xs.empty()) return std::nullopt;
    return clearTurns({median(xs), median(ys)}, pins);
  }

  void addWire(Point a, Point b) {
    layout_.wires.push_back({a, b});
    occupied_.markSegment(a, b);
    layout_.take(a);
    layout_.take(b);
  }

  // A lead from the terminal cell to the pin: along the terminal's own direction first.
  void addStub(Point terminal, Point pin, bool leadIsVertical) {
    if (terminal == pin) return;
    const Point bend = leadIsVertical ? Point{terminal.x, pin.y} : Point{pin.x, terminal.y};
    if (bend != terminal) addWire(terminal, bend);
    if (bend != pin) addWire(bend, pin);
  }

  int hits(const AscSymbol& symbol, const LtShape& shape) const {
    int n = 0;
    for (const LtPin& pin : shape) {
      const Point o = orient({pin.x, pin.y}, symbol.orientation);
      if (ends_.contains(Point{symbol.at.x + o.x, symbol.at.y + o.y})) ++n;
    }
    return n;
  }

  void addBlock(int number, AscOrientation o, Point corner) {
    const SymbolBlock block = shownBlock(symbols_, number, o);
    for (int r = 0; r < kBlockRows; ++r) {
      for (int c = 0; c < kBlockColumns; ++c) {
        if (block.at(c, r) != 0) occupied_.mark({corner.x + c, corner.y + r});
      }
    }
    layout_.take(corner);
    layout_.take({corner.x + kBlockColumns - 1, corner.y + kBlockRows - 1});
    layout_.blocks.push_back({number, o, corner, symbols_.name(number)});
  }

  void placeSymbol(std::size_t index) {
    const AscSymbol& symbol = s_.symbols[index];
    const Resolved& r = resolved_[index];
    const AscOrientation o = symbol.orientation;
    if (r.gate && gateOnEnds(index)) return;
    if (r.number < 0) {
      placeBox(symbol);
      return;
    }
    if (coupled_[index].partner >= 0 && fits_[index].shape &&
        fits_[coupled_[index].partner].shape) {
      placeWinding(index);
      return;
    }
    PlacedPart part;
    const LtShape* shape = fits_[index].shape;
    Point corner;
    if (shape) {
      std::vector<std::pair<Point, std::optional<Point>>> pins;  // pin cell, terminal in block
      for (std::size_t k = 0; k < shape->size(); ++k) {
        const Point at = cell(pinAt(index, (*shape)[k]));
        pins.push_back({at, fits_[index].terminals[k]});
        part.pins.push_back(at);
      }
      corner = shapeCorner(index).value_or(pickCorner(symbol, r.number));
      const SymbolBlock block = shownBlock(symbols_, r.number, o);
      const Ink ink = inkOf(block, corner);
      for (std::size_t k = 0; k < pins.size(); ++k) {
        const auto& [at, terminal] = pins[k];
        // A pin the schematic leaves open keeps its lead as drawn: a stub to where LTspice has
        // the pin would end in the air, or on another part lying there.
        if (!attached(pinAt(index, (*shape)[k]))) {
          if (terminal) part.pins[k] = {corner.x + terminal->x, corner.y + terminal->y};
          continue;
        }
        if (terminal) {
          const Point t{corner.x + terminal->x, corner.y + terminal->y};
          addStub(t, at, terminal->y == 0 || terminal->y == kBlockRows - 1);
        } else {
          // A pin the drawn symbol has no lead for (an op-amp's supply) gets no wire: one to
          // the outline would join nothing and end in the air.
          leadless_.insert(pinAt(index, (*shape)[k]));
        }
      }
      detourThroughWires(index, corner, ink);
      part.twoTerminal = shape->size() == 2;
    } else {
      corner = pickCorner(symbol, r.number);
    }
    addBlock(r.number, o, corner);
    part.corner = corner;
    const int owner = static_cast<int>(layout_.parts.size());
    labels_.claims().add(owner, corner);
    layout_.parts.push_back(std::move(part));
    const SymbolBlock block = shownBlock(symbols_, r.number, o);
    // Above or below a part lying across, the reference and its value share a row ("C1 1u"),
    // so the reference stays within the two rows at which it belongs to the part.
    const bool vertical = o.number % 2 == 1;
    std::vector<std::string> rows = symbol.labels;
    if (!vertical && rows.size() >= 2 && !symbol.instName.empty()) {
      rows[0] += " " + rows[1];
      rows.erase(rows.begin() + 1);
    }
    pendingLabels_.push_back({rows, inkOf(block, corner), vertical, owner});
  }

  // Where the library's pick point puts the block: for symbols whose pins the import does not
  // know.
  Point pickCorner(const AscSymbol& symbol, int number) const {
    const PickPoint& p = symbols_.symbol(number).pickPoints[symbol.orientation.number - 1];
    const Point origin = cell(symbol.at);
    return symbol.orientation.isMirrored ? Point{origin.x - p.mx - kBlockColumns, origin.y - p.my}
                                         : Point{origin.x - p.x, origin.y - p.y};
  }

  // A part the library lacks: a box through the loose wire ends and flags around its origin,
  // with its name inside.
  void placeBox(const AscSymbol& symbol) { placeBox(symbol, looseEndsAround(symbol)); }

  // The loose wire ends around a part of unknown pins that no other such part lies nearer, in
  // cells: where its pins must be.
  std::vector<Point> looseEndsAround(const AscSymbol& symbol) const {
    constexpr long long kReach = 160;
    static_assert(kReach <= kBucket);
    std::vector<Point> ends;
    forNear(endsNear_, symbol.at, 1, [&](const Point& end) {
      if (std::llabs(end.x - symbol.at.x) <= kReach && std::llabs(end.y - symbol.at.y) <= kReach) {
        ends.push_back(end);
      }
    });
    std::sort(ends.begin(), ends.end());
    std::vector<Point> pins;
    for (const Point& end : ends) {
      if (!looseEnd(end)) continue;
      // The end belongs to the nearest part of unknown pins: one nearer lies within two buckets.
      bool nearest = true;
      const long long mine = std::llabs(end.x - symbol.at.x) + std::llabs(end.y - symbol.at.y);
      forNear(unknownNear_, end, 2, [&](std::size_t other) {
        const AscSymbol& o = s_.symbols[other];
        if (&o != &symbol && std::llabs(end.x - o.at.x) + std::llabs(end.y - o.at.y) < mine) {
          nearest = false;
        }
      });
      if (nearest) pins.push_back(cell(end));
    }
    return pins;
  }

  // A gate drawn as the library's gate with its leads on the loose ends around it, when they
  // are one per terminal and the gate lies across; a box through them otherwise. False for a
  // gate without wires, which stays at its pick point.
  bool gateOnEnds(std::size_t index) {
    const AscSymbol& symbol = s_.symbols[index];
    const Resolved& r = resolved_[index];
    const std::vector<Point> ends = looseEndsAround(symbol);
    if (ends.empty()) return false;
    const AscOrientation o = symbol.orientation;
    std::optional<GatePlacement> gate;
    if (r.entry && o.number % 2 == 1) {
      const bool right = (o.number == 1) != o.isMirrored;
      gate = placeGate(r.entry->terminals[0], ends, right);
    }
    if (!gate) {
      placeBox(symbol, ends);
      return true;
    }
    for (const auto& [terminal, end] : gate->leads) addStub(terminal, end, false);
    const AscOrientation drawn{1, gate->mirrored};
    addBlock(r.number, drawn, gate->corner);
    PlacedPart part;
    part.pins = ends;
    part.corner = gate->corner;
    layout_.parts.push_back(std::move(part));
    pendingLabels_.push_back(
        {symbol.labels, inkOf(shownBlock(symbols_, r.number, drawn), gate->corner), false});
    return true;
  }

  void placeBox(const AscSymbol& symbol, const std::vector<Point>& pins) {
    const std::string name = symbolNameComponent(symbol.name);
    Point low = cell(symbol.at), high = low;
    for (const Point& p : pins) {
      low = {std::min(low.x, p.x), std::min(low.y, p.y)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    // A box of four columns and three rows at least; a box without loose ends holds its name.
    const long long minWidth =
        pins.empty() ? static_cast<long long>(std::min<std::size_t>(name.size(), 16)) + 3 : 4;
    if (high.x - low.x < minWidth) {
      const long long grow = minWidth - (high.x - low.x);
      if (pins.empty()) {
        high.x += grow;
      } else {
        low.x -= grow / 2;
        high.x += grow - grow / 2;
      }
    }
    if (high.y - low.y < 2) {
      const long long grow = 2 - (high.y - low.y);
      low.y -= grow / 2;
      high.y += grow - grow / 2;
    }
    layout_.boxes.push_back({low, high});
    for (long long x = low.x; x <= high.x; ++x) {
      occupied_.mark({x, low.y});
      occupied_.mark({x, high.y});
    }
    for (long long y = low.y; y <= high.y; ++y) {
      occupied_.mark({low.x, y});
      occupied_.mark({high.x, y});
    }
    layout_.take(low);
    layout_.take(high);
    // Every loose pin inside the box is led to its nearest edge.
    for (const Point& p : pins) {
      if (p.x == low.x || p.x == high.x || p.y == low.y || p.y == high.y) continue;
      const long long toLeft = p.x - low.x, toRight = high.x - p.x;
      const long long toTop = p.y - low.y, toBottom = high.y - p.y;
      const long long nearest = std::min({toLeft, toRight, toTop, toBottom});
      Point edge = p;
      if (nearest == toLeft)
        edge.x = low.x;
      else if (nearest == toRight)
        edge.x = high.x;
      else if (nearest == toTop)
        edge.y = low.y;
      else
        edge.y = high.y;
      addWire(edge, p);
    }
    // The name inside when it fits, else beside the box with the instance name.
    std::vector<std::string> labels;
    if (!symbol.instName.empty()) labels.push_back(symbol.instName);
    // Inside, on a row that the leads to the edge leave free, nearest the middle; on the
    // middle row when the leads cross every row.
    std::optional<Point> inside;
    const long long size = static_cast<long long>(name.size());
    if (size <= high.x - low.x - 1) {
      const long long x = low.x + 1 + (high.x - low.x - 1 - size) / 2;
      const long long middle = low.y + (high.y - low.y) / 2;
      for (long long d = 0; !inside && d <= high.y - low.y; ++d) {
        for (const long long y : {middle + d, middle - d}) {
          if (!inside && y > low.y && y < high.y && occupied_.rowFree({x, y}, name.size())) {
            inside = Point{x, y};
          }
        }
      }
      if (!inside) inside = Point{x, middle};
    }
    if (inside) {
      layout_.rows.push_back({name, *inside, false});
      occupied_.markRow(*inside, name.size());
    } else {
      labels.push_back(name);
    }
    PlacedPart part;
    part.box = true;
    part.pins = pins;
    part.corner = low;
    layout_.parts.push_back(std::move(part));
    Ink ink;
    ink.low = low;
    ink.high = high;
    ink.any = true;
    pendingLabels_.push_back({labels, ink, high.y - low.y >= high.x - low.x, -1});
  }

  bool unknownPins(const AscSymbol& symbol) const {
    const std::size_t i = static_cast<std::size_t>(&symbol - s_.symbols.data());
    return resolved_[i].number < 0;
  }

  // A wire that runs from a lead through the body to the opposite lead (a transistor whose
  // collector and emitter lie on one wire) is cut by the body: it also goes around it.
  void detourThroughWires(std::size_t index, Point corner, const Ink& ink) {
    const LtShape& shape = *fits_[index].shape;
    const auto& terminals = fits_[index].terminals;
    for (std::size_t a = 0; a < shape.size(); ++a) {
      for (std::size_t b = 0; b < shape.size(); ++b) {
        if (!terminals[a] || !terminals[b]) continue;
        const Point ta = *terminals[a], tb = *terminals[b];
        const bool across = ta.x == 0 && tb.x == kBlockColumns - 1 && ta.y == tb.y;
        const bool down = ta.y == 0 && tb.y == kBlockRows - 1 && ta.x == tb.x;
        const Point pa = pinAt(index, shape[a]), pb = pinAt(index, shape[b]);
        if ((!across && !down) || !middles_.passesAlong(pa, across) ||
            !middles_.passesAlong(pb, across) || (across ? pa.y != pb.y : pa.x != pb.x)) {
          continue;
        }
        const Point from{corner.x + ta.x - across, corner.y + ta.y - down};
        const Point to{corner.x + tb.x + across, corner.y + tb.y + down};
        for (const auto& [p, q] : detourAround(from, to, ink)) addWire(p, q);
      }
    }
  }

  // A pin point something meets: a wire, a flag or another part's pin.
  bool attached(Point p) const {
    const auto pins = pinsAt_.find(p);
    return ends_.contains(p) || middles_.passes(p) || (pins != pinsAt_.end() && pins->second > 1);
  }

  bool onLeadlessPin(Point p) const {
    return leadless_.contains(p) && !wireEnds_.contains(p) && !middles_.passes(p);
  }

  // A wire end no other wire meets, no flag and no known pin sits on.
  bool looseEnd(Point end) const {
    const auto wires = wireEnds_.find(end);
    if (wires == wireEnds_.end() || wires->second.count != 1) return false;
    return !flagPoints_.contains(end) && !knownPins_.contains(end);
  }

  void placeText(const AscText& t) {
    std::vector<std::string> rows = textRows(t.text);
    // The coupling of a drawn transformer is the transformer: its directive is not repeated.
    std::erase_if(rows, [this](const std::string& row) {
      const std::vector<std::string_view> fields = words(row);
      return !fields.empty() && drawnCouplings_.contains(std::string(fields[0]));
    });
    if (rows.empty()) return;
    const Point at = cell(t.at);
    std::size_t width = 0;
    for (const std::string& row : rows) width = std::max(width, row.size());
    long long x = at.x;
    if (t.justification == "Right") x -= static_cast<long long>(width) - 1;
    if (t.justification == "Center" || t.justification == "Top" || t.justification == "Bottom") {
      x -= static_cast<long long>(width) / 2;
    }
    long long y = at.y - static_cast<long long>(rows.size() - 1) / 2;
    if (t.justification == "Top") y = at.y;
    if (t.justification == "Bottom") y = at.y - static_cast<long long>(rows.size()) + 1;
    // Where the scale has brought the text onto a wire, a part or another text: the nearest
    // free place, with a blank cell before and after each row so that no row touches a wire
    // end and reads as its net's name; else a row below the drawing.
    std::vector<std::size_t> lengths;
    for (const std::string& row : rows) {
      lengths.push_back(std::min<std::size_t>(row.size(), kTextExtent) + 2);
    }
    Point chosen;
    if (const auto near = nearestFreeRows(occupied_, {x - 1, y}, lengths, kTextReach)) {
      chosen = {near->x + 1, near->y};
    } else {
      chosen = belowDrawing(x, lengths);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Point p{chosen.x, chosen.y + static_cast<long long>(i)};
      layout_.rows.push_back({rows[i], p, false});
      occupied_.markRow(p, rows[i].size());
      layout_.take(p);
      layout_.take({p.x + std::min<long long>(rows[i].size(), kTextExtent) - 1, p.y});
    }
  }

  // The first rows below everything drawn so far where rows of these lengths (each with its
  // blank before and after) lie free, starting at column `x` moved into the drawing's width.
  Point belowDrawing(long long x, const std::vector<std::size_t>& lengths) const {
    const long long widest =
        static_cast<long long>(*std::max_element(lengths.begin(), lengths.end()));
    const long long left = std::max(layout_.low.x, std::min(x, layout_.high.x - widest + 2));
    Point p{left - 1, layout_.high.y + 2};
    while (!occupied_.rowsFree(p, lengths)) ++p.y;
    return {p.x + 1, p.y};
  }

  void placeFlag(const AscFlag& f) {
    const Point at = cell(f.at);
    // On a pin the drawing has no lead for (an op-amp's supply), the name can name nothing: it
    // goes where it touches nothing, lest it name a wire beside it.
    if (onLeadlessPin(f.at)) {
      const std::size_t n = f.name.size();
      if (const auto near = nearestFreeRows(occupied_, {at.x - 1, at.y - 1}, {n + 2}, kTextReach)) {
        labels_.placeRow(f.name, {{near->x + 1, near->y}}, 0);
        return;
      }
    }
    // Away from the wires at the point: a wire leaving to the left puts the name right.
    int left = 0, right = 0, up = 0, down = 0;
    if (const auto found = wireEnds_.find(f.at); found != wireEnds_.end()) {
      left = found->second.left;
      right = found->second.right;
      up = found->second.up;
      down = found->second.down;
    }
    // A flag straight on a part's pin: away from the part.
    if (left + right + up + down == 0) {
      left = occupied_.taken({at.x - 1, at.y});
      right = occupied_.taken({at.x + 1, at.y});
      up = occupied_.taken({at.x, at.y - 1});
      down = occupied_.taken({at.x, at.y + 1});
    }
    const long long n = static_cast<long long>(f.name.size());
    const Point toRight{at.x + 1, at.y}, toLeft{at.x - n, at.y};
    const Point above{at.x - (n - 1) / 2, at.y - 1}, below{at.x - (n - 1) / 2, at.y + 1};
    // The name directly beside its wire cell, where it names the net: right of a wire coming
    // from the left, left of one from the right, either side of a vertical one.
    std::vector<Point> candidates;
    if (left > 0 && right == 0)
      candidates = {toRight, toLeft, above, below};
    else if (right > 0 && left == 0)
      candidates = {toLeft, toRight, above, below};
    else
      candidates = {toRight, toLeft, above, below};
    labels_.placeRow(f.name, candidates, 0);
  }

  // One of two coupled windings: both drawn as the library's transformer when the first of
  // them comes, the second's pins kept for when its turn comes (one part a symbol, in order).
  void placeWinding(std::size_t index) {
    if (const auto kept = windings_.find(index); kept != windings_.end()) {
      layout_.parts.push_back(kept->second);
      return;
    }
    const auto other = static_cast<std::size_t>(coupled_[index].partner);
    auto pins = [&](std::size_t i) {
      const LtShape& shape = *fits_[i].shape;
      return std::pair{cell(pinAt(i, shape[0])), cell(pinAt(i, shape[1]))};
    };
    const auto mine = pins(index), theirs = pins(other);
    const bool left = mine.first.x < theirs.first.x;
    auto value = [&](std::size_t i) {
      const AscSymbol& symbol = s_.symbols[i];
      const std::size_t at = symbol.instName.empty() ? 0 : 1;
      return at < symbol.labels.size() ? symbol.labels[at] : std::string();
    };
    const auto& [l, r] = left ? std::pair{mine, theirs} : std::pair{theirs, mine};
    const int number = transformer_;
    const std::array<Point, 4> at{l.first, r.first, l.second, r.second};
    const TransformerPlace place =
        placeTransformer(at, *terminalEntry(data_, symbols_.name(number)));
    for (std::size_t k = 0; k < 4; ++k) addStub(place.terminals[k], at[k], true);
    addBlock(number, {1, false}, place.corner);
    drawnCouplings_.insert(coupled_[index].coupling);
    const int owner = static_cast<int>(layout_.parts.size());
    labels_.claims().add(owner, place.corner);
    for (const std::size_t i : {index, other}) {
      PlacedPart part;
      part.pins = {pins(i).first, pins(i).second};
      part.corner = place.corner;
      part.twoTerminal = true;
      if (i == index) {
        layout_.parts.push_back(part);
      } else {
        windings_[i] = part;
      }
    }
    const std::size_t l0 = left ? index : other, r0 = left ? other : index;
    pendingLabels_.push_back({{transformerLabel(coupled_[index].coupling, value(l0), value(r0))},
                              inkOf(shownBlock(symbols_, number, {1, false}), place.corner),
                              false,
                              owner});
  }

  // A flag named like a value ("+12V", "-5V") is a supply: the circuit model reads such a
  // name as a net's only beside a supply rail, so it is drawn as one with the name beside it.
  bool railFlag(const AscFlag& f) {
    return circuit_cells::readsAsValue(f.name) && f.name != "0" && rail_ > 0;
  }

  void placeRail(const AscFlag& f) {
    const Point at = cell(f.at);
    WireEnds wires;
    if (const auto found = wireEnds_.find(f.at); found != wireEnds_.end()) wires = found->second;
    // The rail points away from its wire: up from a wire below, left of a wire to the right...
    int orientation = 1;
    if (wires.up > 0 && wires.down == 0) orientation = 3;
    if (wires.left + wires.right > 0 && wires.up + wires.down == 0) {
      orientation = wires.right > 0 ? 4 : 2;
    }
    const std::vector<std::optional<BlockCell>>* terminals = nullptr;
    if (const TerminalEntry* entry = terminalEntry(data_, symbols_.name(rail_))) {
      terminals = &entry->terminals[orientation - 1];
    }
    if (!terminals || terminals->empty() || !terminals->front()) {
      placeFlag(f);
      return;
    }
    const Point corner{at.x - terminals->front()->column, at.y - terminals->front()->row};
    addBlock(rail_, {orientation, false}, corner);
    const Ink ink = inkOf(shownBlock(symbols_, rail_, {orientation, false}), corner);
    const long long n = static_cast<long long>(f.name.size());
    const long long midX = (ink.low.x + ink.high.x) / 2, midY = (ink.low.y + ink.high.y) / 2;
    labels_.placeRow(f.name, {{midX - (n - 1) / 2, ink.low.y - 1},
                              {ink.high.x + 2, midY},
                              {ink.low.x - 1 - n, midY},
                              {midX - (n - 1) / 2, ink.high.y + 1}});
  }

  void placeGround(Point at) {
    const int number = ground_;
    if (number < 0) {
      labels_.placeRow("GND", {{at.x - 1, at.y + 1}});
      return;
    }
    // The ground symbol hangs below its point, its lead on it. Where a part or a wire is in the
    // way, it hangs a few rows lower on a wire of its own, else it stands above its point.
    const TerminalEntry* entry = terminalEntry(data_, symbols_.name(number));
    auto lead = [&](int orientation) {
      const auto& cells =
          entry ? entry->terminals[orientation - 1] : std::vector<std::optional<BlockCell>>{};
      if (!cells.empty() && cells.front()) return *cells.front();
      return orientation == 1 ? BlockCell{4, 0} : BlockCell{4, kBlockRows - 1};
    };
    struct Way {
      int orientation;
      long long drop;
    };
    for (const Way w :
         {Way{1, 0}, Way{1, 1}, Way{1, 2}, Way{1, 3}, Way{3, 0}, Way{3, 1}, Way{3, 2}}) {
      const long long step = w.orientation == 1 ? 1 : -1;
      const Point end{at.x, at.y + step * w.drop};
      const BlockCell t = lead(w.orientation);
      const Point corner{end.x - t.column, end.y - t.row};
      bool free = true;
      for (long long k = 1; k <= w.drop && free; ++k)
        free = !occupied_.taken({at.x, at.y + step * k});
      if (!free || !blockFree(number, {w.orientation, false}, corner, end)) continue;
      if (w.drop > 0) addWire(at, end);
      addBlock(number, {w.orientation, false}, corner);
      return;
    }
    ++layout_.crowded;
    addBlock(number, {1, false}, {at.x - lead(1).column, at.y - lead(1).row});
  }

  // True when the block's ink, but for the cell of its lead, covers nothing drawn.
  bool blockFree(int number, AscOrientation o, Point corner, Point leadCell) const {
    const SymbolBlock block = shownBlock(symbols_, number, o);
    for (int r = 0; r < kBlockRows; ++r) {
      for (int c = 0; c < kBlockColumns; ++c) {
        const Point p{corner.x + c, corner.y + r};
        if (block.at(c, r) != 0 && p != leadCell && occupied_.taken(p)) return false;
      }
    }
    return true;
  }

  const Schematic& s_;
  const SymbolTable& symbols_;
  const AscFitData& data_;
  const std::vector<Resolved>& resolved_;
  const long long ux_, uy_;
  std::set<Point> ends_;
  struct WireEnds {
    int count = 0, left = 0, right = 0, up = 0, down = 0;
  };
  std::map<Point, WireEnds> wireEnds_;
  std::set<Point> flagPoints_, knownPins_;
  std::map<Point, int> pinsAt_;
  std::set<Point> leadless_;
  WireMiddles middles_;
  std::map<Point, std::vector<Point>> endsNear_;
  std::map<Point, std::vector<std::size_t>> unknownNear_;
  std::vector<SymbolFit> fits_;
  SpacingGaps spacing_;
  AxisMap xMap_, yMap_;
  Occupancy occupied_;
  Layout layout_;
  LabelPlacer labels_{occupied_, layout_};
  std::vector<LabelGroup> pendingLabels_;
  // Library symbols the import draws of its own accord; -1 where the library lacks one.
  const int ground_ = symbolNamed(symbols_, {"ground", "masse"});
  const int rail_ = symbolNamed(symbols_, {"supply rail", "versorgungsspannung"});
  const int transformer_ = symbolNamed(symbols_, {"transformer", "transformator"});
  std::vector<Winding> coupled_;
  std::set<std::string> drawnCouplings_;
  std::map<std::size_t, PlacedPart> windings_;
};

}  // namespace

Layout buildLayout(const Schematic& schematic, const SymbolTable& symbols, const AscFitData& data,
                   const std::vector<Resolved>& resolved, int unitsX, int unitsY) {
  return LayoutBuilder(schematic, symbols, data, resolved, unitsX, unitsY).build();
}

}  // namespace ombrex::ascfit
