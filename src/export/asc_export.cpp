/*
 * Turns a traced circuit into the text of an LTspice schematic. Exporter::run goes through fixed
 * stages: it writes the netlist for names and values, finds the flags, turns cell joins into edges
 * and traces them into straight wires, draws joints and crossings, then places each part's
 * symbols, and finally adds directive and comment texts. All stages share one Sheet, sheet_, which
 * records every wire and point with its net, so a later placement can refuse any spot that would
 * touch a different net. Parts that cannot be named, matched to a symbol or placed become comment
 * texts and findings instead. compose() then writes everything collected as lines.
 */
#include "export/asc_export.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "base/fields.h"
#include "base/grid.h"
#include "base/windows1252.h"
#include "circuit/netlist.h"
#include "circuit/wire_table.h"
#include "export/asc_sheet.h"

namespace ombrex {
namespace {

using ascsheet::Pt;
using ascsheet::Sheet;
using namespace circuit_cells;

// A cell in LTspice units: characters are about twice as high as wide, and both steps are
// multiples of LTspice's grid of 16.
constexpr long long kColumnUnits = 16;
constexpr long long kRowUnits = 32;
// One slot per cell of the whole grid: special_, edgesOf_ and the circuit's cell tables are
// indexed by indexOf below this count.
constexpr int kCells = kGridColumns * kGridRows;

// Cell (3, 2), for example, becomes the point (48, 64).
Pt at(Cell cell) {
  return {cell.column * kColumnUnits, cell.row * kRowUnits};
}
// Row-major index; cellOf undoes it, so cellOf(indexOf(c)) is c for any cell on the grid.
int indexOf(Cell cell) {
  return cell.row * kGridColumns + cell.column;
}
Cell cellOf(int k) {
  return {k % kGridColumns, k / kGridColumns};
}
// Rounds to the nearest multiple of 16, with a remainder of exactly 8 going up: 23 gives 16, 24
// gives 32, -8 gives 0 and -9 gives -16. down is the floor multiple, for negatives too, where
// plain division would round toward zero.
long long snap(long long value) {
  const long long down = value >= 0 ? value / 16 * 16 : -((-value + 15) / 16 * 16);
  return value - down >= 8 ? down + 16 : down;
}
// Manhattan distance, the placement cost between an LTspice pin and its drawn pin.
long long distance(Pt a, Pt b) {
  return std::llabs(a.x - b.x) + std::llabs(a.y - b.y);
}

// A text as LTspice reads it: a backslash doubled, since "\n" breaks the line there.
std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    out += c;
    if (c == '\\') out += '\\';
  }
  return out;
}

// The text after its first `count` space-separated words, with the spaces before it skipped:
// afterWords("C1 a b 10u ic=1", 3) is "10u ic=1". A run of spaces counts as one separator, and a
// text with fewer words gives an empty string.
std::string afterWords(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; n <= count; ++n) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (n == count) break;
    while (i < text.size() && text[i] != ' ') ++i;
  }
  return std::string(text.substr(i));
}

// A join between two neighbouring cells (a and b as cell indices, in the order first added) and
// the net it carries.
struct Edge {
  int a = 0;
  int b = 0;
  int net = -1;
  long long line = -1;  // the direction line it steps along, -1 for a side join
};

// A net label, ground or supply, written as an LTspice FLAG at a wire point.
struct Flag {
  Pt at;
  std::string name;  // Windows-1252
  int net = -1;
  int side = 0;  // where the label's text stands: -1 left of its wire, 1 right, 0 neither
};

// A placed LTspice symbol: its name, its origin, its turn as an index into ascsheet::kTokens, and
// attribute values ready to write.
struct Symbol {
  std::string ltspice;
  Pt origin;
  std::size_t token = 0;
  std::string instName;  // Windows-1252
  std::string value;
};

struct Text {
  Pt at;
  std::string text;  // with its "!" or ";", Windows-1252
};

// A pin of a symbol being placed: where LTspice has it, where the drawing has it, its net.
struct PinPlan {
  Pt offset;
  std::optional<Pt> drawn;
  // Whether a wire or a flag meets the drawn pin; route draws a wire to it only when this holds.
  bool wired = false;
  int net = -1;
};

// Holds one export's state. Each private function is a stage of run and reads the members that
// earlier stages filled.
class Exporter {
 public:
  Exporter(const Circuit& circuit, const PinTable& pins, const ElementTable& elements,
           const AscSymbolTable& symbols, const LtspicePinTable& ltspicePins)
      : circuit_(circuit),
        pins_(pins),
        elements_(elements),
        symbols_(symbols),
        ltspicePins_(ltspicePins) {}

  // findFlags must run before traceWires, because the cells it marks in special_ end the runs.
  // buildEdges must run before the flag stubs and the parts, whose wiredCell tests read edgesOf_.
  // Wires, flags and crossings all enter sheet_ before any part, so each placement is checked
  // against them.
  AscExport run() {
    // The netlist supplies references, values and net names; written_ then finds a part's netlist
    // entry from its index in circuit_.parts.
    netlist_ = writeNetlist(circuit_, pins_, elements_, {});
    for (std::size_t i = 0; i < netlist_.parts.size(); ++i) {
      written_[netlist_.parts[i].part] = i;
    }
    findFlags();
    buildEdges();
    traceWires();
    for (Flag& flag : flags_) {
      // A flag on a short wire of its own towards its label's text, as the label was drawn.
      const Pt end{flag.at.x + flag.side * kColumnUnits, flag.at.y};
      // The stub is drawn only when neither its end point nor its length touches another net.
      // Either way the flag then gets a point in sheet_, so later wires and symbols are checked
      // against it.
      if (flag.side != 0 && !sheet_.pointClashes(end, flag.net) &&
          !sheet_.wireClashes(flag.at, end, flag.net)) {
        sheet_.addSegment(flag.at, end, flag.net);
        flag.at = end;
      }
      sheet_.addPoint(flag.at, flag.net);
    }
    drawJointsAndCrossings();
    // Only parts with the Part role become symbols: ground and supply parts were turned into
    // flags, and joint and crossing parts into wires.
    for (std::size_t p = 0; p < circuit_.parts.size(); ++p) {
      if (circuit_.parts[p].role == SymbolRole::Part) exportPart(static_cast<int>(p));
    }
    // Net-name labels are already flags; directive and comment labels become TEXT lines, prefixed
    // "!" and ";".
    for (const CircuitLabel& label : circuit_.labels) {
      if (label.kind == LabelKind::Directive) texts_.push_back({at(label.cell), "!" + label.text});
      if (label.kind == LabelKind::Comment) texts_.push_back({at(label.cell), ";" + label.text});
    }
    // Stable, so findings on the same cell keep the order in which the parts were visited.
    std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
      return std::tie(a.cell.row, a.cell.column) < std::tie(b.cell.row, b.cell.column);
    });
    return {compose(), std::move(findings_)};
  }

 private:
  // Whether a wire or a flag meets the cell (after the wires are traced).
  bool wiredCell(Cell cell) const {
    // The storage test comes first, so only cells it accepts are looked up in edgesOf_. A flag is
    // found by the point of its original cell, even after its stub has moved it.
    return Grid::inStorage(cell.column, cell.row) &&
           (!edgesOf_[static_cast<std::size_t>(indexOf(cell))].empty() ||
            netOfFlag_.count(at(cell)) != 0);
  }
  // The netlist's name for the net, converted to Windows-1252. An unknown or negative net, or an
  // empty name, gives the fallback unchanged.
  std::string netName(int net, std::string_view fallback) const {
    const std::string& name = net >= 0 && static_cast<std::size_t>(net) < netlist_.netNames.size()
                                  ? netlist_.netNames[static_cast<std::size_t>(net)]
                                  : std::string();
    return name.empty() ? std::string(fallback) : utf8ToWindows1252(name);
  }

  // --- Flags: net labels where they name their wire, ground and supply symbols at their pins.
  void addFlag(Cell cell, const std::string& name, int net, int side = 0) {
    const Pt p = at(cell);
    // Only the first flag at a point is kept, so two flags on one wire cell give one FLAG.
    if (netOfFlag_.count(p)) return;
    netOfFlag_[p] = net;
    // Marking the cell special ends every wire run there, so a wire end lands on the flag's point.
    special_[static_cast<std::size_t>(indexOf(cell))] = true;
    flags_.push_back({p, name, net, side});
  }

  void findFlags() {
    special_.assign(kCells, false);
    for (const CircuitLabel& label : circuit_.labels) {
      // A net label counts only when it names both a wire cell and a net. side is -1 when the
      // label's text stands left of that cell and 1 otherwise, so the stub drawn in run points
      // towards the text.
      if (label.kind != LabelKind::NetName || label.wire.column < 0 || label.net < 0) continue;
      addFlag(label.wire, netName(label.net, label.text), label.net,
              label.cell.column < label.wire.column ? -1 : 1);
    }
    for (const CircuitPart& part : circuit_.parts) {
      for (const CircuitPin& pin : part.pins) {
        // Every pin cell ends runs, whether or not a flag goes there.
        special_[static_cast<std::size_t>(indexOf(pin.cell))] = true;
        // Ground and supply flags go only on pin cells that have at least one of the low four join
        // bits set.
        if ((circuit_.cellJoins[static_cast<std::size_t>(indexOf(pin.cell))] & 15) == 0) continue;
        if (part.role == SymbolRole::Ground) addFlag(pin.cell, "0", pin.net);
        // A supply takes its net's name, or "VCC" when the netlist has none.
        if (part.role == SymbolRole::Supply) addFlag(pin.cell, netName(pin.net, "VCC"), pin.net);
      }
    }
  }

  // --- The drawing's wires: the joins between cells as edges, traced into straight runs.
  bool split(int k) const { return (circuit_.cellJoins[k] & Circuit::kSplitAxes) != 0; }

  // Edges are unique per unordered cell pair. A repeat keeps the first edge's net, but a
  // direction-line step sets the edge's line, so a grid join that a line also steps over is traced
  // as part of that line.
  void addEdge(int a, int b, int net, long long line) {
    const auto key = std::minmax(a, b);
    const auto found = edgeIndex_.find(key);
    if (found != edgeIndex_.end()) {
      if (line >= 0) edges_[found->second].line = line;
      return;
    }
    edgeIndex_[key] = edges_.size();
    edges_.push_back({a, b, net, line});
  }

  void buildEdges() {
    // Used below for the downward edge of a split cell; horizontal edges keep cellNets.
    std::map<int, int> verticalNet;
    for (const Circuit::CrossingNet& crossing : circuit_.crossings) {
      verticalNet[indexOf(crossing.cell)] = crossing.net;
    }
    for (int k = 0; k < kCells; ++k) {
      const unsigned joins = circuit_.cellJoins[static_cast<std::size_t>(k)];
      // Each join is added once, from its left or upper cell. The column test stops a Right join
      // on the last column from wrapping to the next row.
      if ((joins & bit(Right)) && k % kGridColumns + 1 < kGridColumns) {
        addEdge(k, k + 1, circuit_.cellNets[static_cast<std::size_t>(k)], -1);
      }
      // A downward edge from a split cell carries the crossing's listed vertical net when one
      // exists.
      if ((joins & bit(Down)) && k + kGridColumns < kCells) {
        const auto found = verticalNet.find(k);
        addEdge(k, k + kGridColumns,
                split(k) && found != verticalNet.end()
                    ? found->second
                    : circuit_.cellNets[static_cast<std::size_t>(k)],
                -1);
      }
    }
    // Direction-line steps keep their line number, so emitRun can merge a staircase of steps into
    // one slanted wire.
    for (const Circuit::LineStep& step : circuit_.lineSteps) {
      const int a = indexOf(step.from);
      addEdge(a, indexOf(step.to), circuit_.cellNets[static_cast<std::size_t>(a)],
              static_cast<long long>(step.line));
    }
    // Lead edges are added before edgesOf_ is built, so runs can follow them into the block.
    addLeadEdges();
    edgesOf_.assign(kCells, {});
    for (std::size_t e = 0; e < edges_.size(); ++e) {
      edgesOf_[static_cast<std::size_t>(edges_[e].a)].push_back(static_cast<int>(e));
      edgesOf_[static_cast<std::size_t>(edges_[e].b)].push_back(static_cast<int>(e));
    }
    // A wire that ends on a crossing or a hop ends short of it: LTspice would join it to the
    // wire across.
    dropped_.assign(edges_.size(), false);
    // Example: a wire enters a crossing cell from the left, and nothing continues on the right.
    // That axis holds one edge, which is dropped, so the wire stops a cell short. An axis with an
    // edge on both sides passes through and is kept.
    for (int k = 0; k < kCells; ++k) {
      if (!split(k)) continue;
      for (const int step : {1, kGridColumns}) {
        std::vector<int> axis;
        for (const int e : edgesOf_[static_cast<std::size_t>(k)]) {
          // Diagonal line steps differ from k by neither 1 nor kGridColumns, so they are not
          // counted here.
          if (std::abs(other(e, k) - k) == step) axis.push_back(e);
        }
        if (axis.size() == 1) dropped_[static_cast<std::size_t>(axis[0])] = true;
      }
    }
  }

  // A wire may meet a pin's lead inside the block rather than its end: the lead's cells up to
  // the last one a wire meets join the pin.
  void addLeadEdges() {
    for (const CircuitPart& part : circuit_.parts) {
      for (const CircuitPin& pin : part.pins) {
        const Cell c = pin.cell;
        // The lead runs inward from the block edge the pin sits on: down from the top row, up from
        // the bottom row, otherwise right from the left column or left from the right column. A
        // pin on no edge is skipped.
        const int dr = c.row == part.box.top ? 1 : c.row == part.box.bottom ? -1 : 0;
        const int dc = dr != 0                      ? 0
                       : c.column == part.box.left  ? 1
                       : c.column == part.box.right ? -1
                                                    : 0;
        if (dr == 0 && dc == 0) continue;
        std::vector<int> lead{indexOf(c)};
        std::size_t met = 0;
        // Walks inward while the cells stay in the box and on the pin's net, and keeps in met the
        // last lead cell that has any join. Example: the pin, then two lead cells with a wire
        // joining the second: met is 2, and edges go pin to first to second. With no joined lead
        // cell, met stays 0 and nothing is added.
        for (Cell at{c.column + dc, c.row + dr};
             at.column >= part.box.left && at.column <= part.box.right && at.row >= part.box.top &&
             at.row <= part.box.bottom && circuit_.netAt(at) == pin.net;
             at = {at.column + dc, at.row + dr}) {
          lead.push_back(indexOf(at));
          if (circuit_.cellJoins[static_cast<std::size_t>(indexOf(at))] & 15) met = lead.size() - 1;
        }
        for (std::size_t i = 0; i < met; ++i) addEdge(lead[i], lead[i + 1], pin.net, -1);
      }
    }
  }

  // The cell at the other end of edge e from cell k, where k is expected to be one of its ends.
  int other(int e, int k) const {
    const Edge& edge = edges_[static_cast<std::size_t>(e)];
    return edge.a == k ? edge.b : edge.a;
  }
  // Runs start and end at break cells: pins and flags, and ordinary cells with other than two
  // edges (ends, tees, lone cells). A split cell that is not special never breaks a run, since
  // each of its axes passes straight through.
  bool isBreak(int k) const {
    return special_[static_cast<std::size_t>(k)] ||
           (!split(k) && edgesOf_[static_cast<std::size_t>(k)].size() != 2);
  }
  // The edge a run takes on through cell k, which it entered by edge e; -1 when it ends there.
  int onward(int k, int e) const {
    const int from = other(e, k);
    for (const int next : edgesOf_[static_cast<std::size_t>(k)]) {
      if (next == e) continue;
      // At an ordinary cell, which is not a break and so has exactly two edges, this is the other
      // edge. At a split cell it is only the edge that keeps the same step: entering from k-1, it
      // takes k+1 and never k±kGridColumns.
      if (!split(k) || other(next, k) - k == k - from) return next;
    }
    return -1;
  }

  void traceWires() {
    std::vector<bool> used(edges_.size(), false);
    // Follows edges from start, marking each as used, until it reaches a break cell, returns to
    // start (a closed loop) or meets a used edge. Starting on a used edge yields an empty path,
    // which emitRun ignores.
    const auto follow = [&](int start, int e) {
      std::vector<int> cells{start};
      std::vector<int> path;
      int k = start;
      while (e >= 0 && !used[static_cast<std::size_t>(e)]) {
        used[static_cast<std::size_t>(e)] = true;
        path.push_back(e);
        k = other(e, k);
        cells.push_back(k);
        if (isBreak(k) || k == start) break;
        e = onward(k, e);
      }
      emitRun(std::move(cells), std::move(path));
    };
    // Runs start from every break cell first, so each run spans break to break. The second pass
    // then only meets edges on loops with no break cell, traced from their first edge's a end.
    for (int k = 0; k < kCells; ++k) {
      if (!isBreak(k)) continue;
      for (const int e : edgesOf_[static_cast<std::size_t>(k)]) follow(k, e);
    }
    for (std::size_t e = 0; e < edges_.size(); ++e) follow(edges_[e].a, static_cast<int>(e));
  }

  // A run of cells as wires: a new wire where the run turns, one diagonal wire for the steps of
  // one direction line.
  void emitRun(std::vector<int> cells, std::vector<int> path) {
    // Dropped edges are removed from both ends together with the cell beyond each, so the wire
    // stops one cell short of the crossing.
    while (!path.empty() && dropped_[static_cast<std::size_t>(path.back())]) {
      path.pop_back();
      cells.pop_back();
    }
    while (!path.empty() && dropped_[static_cast<std::size_t>(path.front())]) {
      path.erase(path.begin());
      cells.erase(cells.begin());
    }
    if (path.empty()) return;
    // The first kept edge's net is used for every wire of the run.
    const int net = edges_[static_cast<std::size_t>(path[0])].net;
    const auto step = [&](std::size_t i) { return cells[i + 1] - cells[i]; };
    std::size_t from = 0;
    // i runs one past the last edge so that the final stretch is flushed. A wire ends where the
    // step between cells changes, unless both edges belong to the same direction line. Example:
    // steps +1, +1, then +kGridColumns give one wire over three cells and a new one from the turn,
    // while a line stepping alternately right and down stays one slanted wire.
    for (std::size_t i = 1; i <= path.size(); ++i) {
      if (i < path.size()) {
        const Edge& before = edges_[static_cast<std::size_t>(path[i - 1])];
        const Edge& after = edges_[static_cast<std::size_t>(path[i])];
        const bool sameLine = before.line >= 0 && before.line == after.line;
        if (step(i) == step(i - 1) || sameLine) continue;
      }
      sheet_.addSegment(at(cellOf(cells[from])), at(cellOf(cells[i])), net);
      from = i;
    }
  }

  // --- Junctions and wire crossings are wires of their own.
  void drawJointsAndCrossings() {
    for (const CircuitPart& part : circuit_.parts) {
      if (part.role == SymbolRole::Joint) {
        // The centre is the cell four columns right of and two rows below the block's top-left
        // corner. Only wired pins in line with it, by row or by column, get a wire to it.
        const Pt centre = at({part.box.left + 4, part.box.top + 2});
        for (const CircuitPin& pin : part.pins) {
          const Pt p = at(pin.cell);
          if (p != centre && wiredCell(pin.cell) && (p.x == centre.x || p.y == centre.y)) {
            sheet_.addSegment(p, centre, pin.net);
          }
        }
      } else if (part.role == SymbolRole::Crossing) {
        // Crossing pins are taken in pairs (first with second, third with fourth), each pair drawn
        // as one wire on the first pin's net; an odd last pin is left out.
        for (std::size_t i = 0; i + 1 < part.pins.size(); i += 2) {
          sheet_.addSegment(at(part.pins[i].cell), at(part.pins[i + 1].cell), part.pins[i].net);
        }
      }
    }
  }

  // --- Parts.
  const ElementRow* rowOf(const CircuitPart& part) const {
    // A symbol listed in the pin table is matched through its element names, the first one found
    // winning, and gives null when none is known. Only a symbol missing from the pin table is
    // looked up by its own name.
    if (const SymbolPins* entry = pins_.find(part.symbolName)) {
      for (const std::string& name : entry->names) {
        if (const ElementRow* row = elements_.find(name)) return row;
      }
      return nullptr;
    }
    return elements_.find(part.symbolName);
  }

  // The part becomes a ";" text with its symbol, reference and value at the block's left column
  // and middle row. It also adds a NotExported finding at its label cell, or at the block's
  // top-left when it has none, named in UTF-8.
  void comment(const CircuitPart& part, FindingKind kind) {
    std::string text = ";" + part.symbolName;
    if (!part.reference.empty()) text += ": " + part.reference;
    if (!part.value.empty()) text += " " + part.value;
    texts_.push_back({at({part.box.left, (part.box.top + part.box.bottom) / 2}), text});
    const Cell cell =
        part.labelCell.column >= 0 ? part.labelCell : Cell{part.box.left, part.box.top};
    findings_.push_back(
        {kind, cell, windows1252ToUtf8(part.reference.empty() ? part.symbolName : part.reference)});
  }

  void exportPart(int p) {
    const CircuitPart& part = circuit_.parts[static_cast<std::size_t>(p)];
    const auto written = written_.find(p);
    const AscSymbolRow* row = symbols_.find(part.symbolName, pins_);
    // A part the netlist skipped, or whose symbol has no LTspice row or no pieces, is left as a
    // comment.
    if (written == written_.end() || !row || row->pieces.empty()) {
      comment(part, FindingKind::NotExported);
      return;
    }
    const WrittenPart& netlistPart = netlist_.parts[written->second];
    std::vector<std::pair<std::string, std::string>> names;  // InstName, Value of each piece
    // A single piece takes the netlist's reference and value. For the element letters D, Q, M, J
    // and X, a value written on the drawing is kept as written instead.
    if (row->pieces.size() == 1) {
      const ElementRow* element = rowOf(part);
      const bool model =
          element && std::string_view("DQMJX").find(element->letter) != std::string_view::npos;
      names.emplace_back(
          utf8ToWindows1252(netlistPart.reference),
          model && !part.value.empty() ? part.value : utf8ToWindows1252(netlistPart.value));
    } else if (!netlistPart.lines.empty()) {
      const char letter = netlistPart.lines[0][0];
      std::size_t piece = 0;
      for (const std::string& line : netlistPart.lines) {
        if (line[0] == 'K' || line[0] == 'k') {
          texts_.push_back(
              {at({part.box.left, part.box.bottom + 1}), "!" + utf8ToWindows1252(line)});
        }
        if (line[0] != letter || piece >= row->pieces.size()) continue;
        const auto fields = words(line);
        // Each piece is an element of two nodes.
        names.emplace_back(utf8ToWindows1252(fields[0]), utf8ToWindows1252(afterWords(line, 3)));
        ++piece;
      }
    }
    // A piece with no known LTspice pins clears names, so the size test below rejects the whole
    // part. Having fewer matching netlist lines than pieces is rejected the same way.
    std::vector<std::vector<AscPiecePin>> piecesPins;
    for (const AscSymbolPiece& piece : row->pieces) {
      piecesPins.push_back(piecePins(piece, ltspicePins_));
      if (piecesPins.back().empty()) names.clear();
    }
    if (names.size() != row->pieces.size()) {
      comment(part, FindingKind::NotExported);
      return;
    }
    for (std::size_t i = 0; i < row->pieces.size(); ++i) {
      place(part, row->pieces[i].ltspice, piecesPins[i], names[i].first, names[i].second);
    }
  }

  // One plan per LTspice pin, in the piece's pin order. Each pin starts on a fresh negative net
  // (-2, -3, ...) that no other point shares, so an unmatched pin clashes with anything it lands
  // on. A drawn pin with the same non-empty name supplies its point, its wired state and its net;
  // when several match, the last one wins.
  std::vector<PinPlan> planPins(const CircuitPart& part, const std::vector<AscPiecePin>& pins) {
    std::vector<PinPlan> plans;
    for (const AscPiecePin& pin : pins) {
      PinPlan& plan = plans.emplace_back();
      plan.offset = {pin.x, pin.y};
      plan.net = --ownNet_;  // a pin the drawing lacks is a node of its own
      for (const CircuitPin& drawn : part.pins) {
        if (pin.name.empty() || drawn.name != pin.name) continue;
        plan.drawn = at(drawn.cell);
        plan.wired = wiredCell(drawn.cell);
        plan.net = drawn.net;
      }
    }
    return plans;
  }

  // One trial placement: its turn (token), its origin, its cost against the drawn pins, and its
  // shift, the Manhattan offset from the ideal origin.
  struct Candidate {
    long long cost = 0;
    std::size_t token = 0;
    long long shift = 0;
    Pt origin;
  };

  // Every turn of the symbol, each at the origins around the one that puts its pins nearest to
  // the drawn ones, cheapest first.
  std::vector<Candidate> candidates(const CircuitPart& part, const std::vector<PinPlan>& plans) {
    const Pt low = at({part.box.left, part.box.top});
    const Pt high = at({part.box.right, part.box.bottom});
    std::vector<Candidate> out;
    for (std::size_t token = 0; token < std::size(ascsheet::kTokens); ++token) {
      // The ideal origin for a turn is the mean of (wanted point minus turned offset) over the
      // pins, where a pin that is not drawn wants the block's centre. Example: one pin with turned
      // offset (0, -16) drawn at (96, 64) gives (96, 80). The integer mean is then snapped to 16.
      long long sx = 0, sy = 0, n = 0;
      for (const PinPlan& plan : plans) {
        const Pt t = ascsheet::orient(plan.offset, token);
        const Pt want = plan.drawn ? *plan.drawn : Pt{(low.x + high.x) / 2, (low.y + high.y) / 2};
        sx += want.x - t.x;
        sy += want.y - t.y;
        ++n;
      }
      const Pt ideal{snap(sx / std::max(1LL, n)), snap(sy / std::max(1LL, n))};
      // 25 origins per turn, up to two steps of 16 either way. The cost is the Manhattan distance
      // of every drawn pin, plus 64 for each pin that falls outside the block's points.
      for (long long dx = -32; dx <= 32; dx += 16) {
        for (long long dy = -32; dy <= 32; dy += 16) {
          Candidate c{0, token, std::llabs(dx) + std::llabs(dy), {ideal.x + dx, ideal.y + dy}};
          for (const PinPlan& plan : plans) {
            const Pt q = ascsheet::orient(plan.offset, token);
            const Pt pin{c.origin.x + q.x, c.origin.y + q.y};
            if (plan.drawn) c.cost += distance(pin, *plan.drawn);
            if (pin.x < low.x || pin.x > high.x || pin.y < low.y || pin.y > high.y) c.cost += 64;
          }
          out.push_back(c);
        }
      }
    }
    // Cheapest first, ties going to the smaller shift and then the lower token; the sort is
    // stable, so fully equal keys keep the loop's order.
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
      return std::tie(a.cost, a.shift, a.token) < std::tie(b.cost, b.shift, b.token);
    });
    return out;
  }

  // Checks both the committed sheet and the candidate's own trial sheet, so a symbol's own pins
  // and wires also may not touch each other on different nets.
  bool clashes(const Sheet& local, Pt p, int net) const {
    return sheet_.pointClashes(p, net) || local.pointClashes(p, net);
  }
  bool wireClashes(const Sheet& local, Pt a, Pt b, int net) const {
    return clashes(local, a, net) || clashes(local, b, net) || sheet_.wireClashes(a, b, net) ||
           local.wireClashes(a, b, net);
  }

  // The symbol's pins at `origin` and a wire from each to its drawn pin, in `local`; false when
  // something would touch another net.
  bool route(const CircuitPart& part, const std::vector<PinPlan>& plans, const Candidate& c,
             Sheet& local) const {
    const Pt low = at({part.box.left, part.box.top});
    const Pt high = at({part.box.right, part.box.bottom});
    for (const PinPlan& plan : plans) {
      const Pt q = ascsheet::orient(plan.offset, c.token);
      const Pt pin{c.origin.x + q.x, c.origin.y + q.y};
      // All pins go in first, so each wire drawn afterwards is checked against every pin of the
      // symbol.
      if (clashes(local, pin, plan.net)) return false;
      local.addPoint(pin, plan.net);
    }
    for (const PinPlan& plan : plans) {
      const Pt q = ascsheet::orient(plan.offset, c.token);
      const Pt pin{c.origin.x + q.x, c.origin.y + q.y};
      // No wire for a pin that is not drawn, not wired to anything, or already at its drawn point.
      if (!plan.drawn || !plan.wired || pin == *plan.drawn) continue;
      const Pt to = *plan.drawn;
      if (pin.x == to.x || pin.y == to.y) {
        if (wireClashes(local, pin, to, plan.net)) return false;
        local.addSegment(pin, to, plan.net);
        continue;
      }
      // The last leg leaves along the drawn pin's lead: across a side edge, or up or down.
      const bool sideways = to.x == low.x || to.x == high.x;
      const Pt corners[2] = {sideways ? Pt{pin.x, to.y} : Pt{to.x, pin.y},
                             sideways ? Pt{to.x, pin.y} : Pt{pin.x, to.y}};
      bool routed = false;
      for (const Pt corner : corners) {
        if (wireClashes(local, pin, corner, plan.net) || wireClashes(local, corner, to, plan.net)) {
          continue;
        }
        local.addSegment(pin, corner, plan.net);
        local.addSegment(corner, to, plan.net);
        routed = true;
        break;
      }
      if (!routed) return false;
    }
    return true;
  }

  // The first candidate whose pins and wires all route without a clash is committed: its wires go
  // into sheet_, its pin points are added too (only segments are copied), and the symbol is
  // recorded. If no candidate routes, the part becomes a comment and a finding.
  void place(const CircuitPart& part, const std::string& ltspice,
             const std::vector<AscPiecePin>& pins, const std::string& instName,
             const std::string& value) {
    const std::vector<PinPlan> plans = planPins(part, pins);
    const std::vector<Candidate> all = candidates(part, plans);
    for (const Candidate& c : all) {
      // A fresh trial sheet per candidate, so a failed candidate leaves nothing in sheet_.
      Sheet local;
      if (!route(part, plans, c, local)) continue;
      for (const ascsheet::Segment& s : local.segments()) sheet_.addSegment(s.a, s.b, s.net);
      for (const PinPlan& plan : plans) {
        const Pt q = ascsheet::orient(plan.offset, c.token);
        sheet_.addPoint({c.origin.x + q.x, c.origin.y + q.y}, plan.net);
      }
      symbols_out_.push_back({ltspice, c.origin, c.token, instName, value});
      return;
    }
    comment(part, FindingKind::NotExported);
  }

  // --- The file.
  std::string compose() const {
    // The sheet is at least 880 by 680 and grows to 80 beyond the largest coordinate of any wire
    // end, flag, symbol origin or text; negative coordinates do not enlarge it.
    long long width = 880, height = 680;
    const auto extend = [&](Pt p) {
      width = std::max(width, p.x + 80);
      height = std::max(height, p.y + 80);
    };
    // Slot 1 holds the SHEET line, which is filled in once every item has extended the size.
    std::vector<std::string> lines{"Version 4", ""};
    for (const ascsheet::Segment& s : sheet_.segments()) {
      extend(s.a);
      extend(s.b);
      lines.push_back("WIRE " + std::to_string(s.a.x) + " " + std::to_string(s.a.y) + " " +
                      std::to_string(s.b.x) + " " + std::to_string(s.b.y));
    }
    for (const Flag& flag : flags_) {
      extend(flag.at);
      lines.push_back("FLAG " + std::to_string(flag.at.x) + " " + std::to_string(flag.at.y) + " " +
                      flag.name);
    }
    for (const Symbol& symbol : symbols_out_) {
      extend(symbol.origin);
      // The turn is written as the kTokens string at the chosen index.
      lines.push_back("SYMBOL " + symbol.ltspice + " " + std::to_string(symbol.origin.x) + " " +
                      std::to_string(symbol.origin.y) + " " +
                      std::string(ascsheet::kTokens[symbol.token]));
      lines.push_back("SYMATTR InstName " + symbol.instName);
      // A symbol with an empty value gets no Value line.
      if (!symbol.value.empty()) lines.push_back("SYMATTR Value " + symbol.value);
    }
    for (const Text& text : texts_) {
      extend(text.at);
      lines.push_back("TEXT " + std::to_string(text.at.x) + " " + std::to_string(text.at.y) +
                      " Left 2 " + escaped(text.text));
    }
    lines[1] = "SHEET 1 " + std::to_string(width) + " " + std::to_string(height);
    std::string out;
    // Every line, the last one included, ends in CR LF.
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
  }

  const Circuit& circuit_;
  const PinTable& pins_;
  const ElementTable& elements_;
  const AscSymbolTable& symbols_;
  const LtspicePinTable& ltspicePins_;
  Netlist netlist_;
  std::map<int, std::size_t> written_;  // part index to its place in netlist_.parts
  std::vector<bool> special_;           // cells where a run must end: pins, flags
  // Every join between cells, in the order added; its indices are the edge numbers used
  // throughout.
  std::vector<Edge> edges_;
  // Edge number by its (smaller, larger) cell pair, so that addEdge can find repeats.
  std::map<std::pair<int, int>, std::size_t> edgeIndex_;
  // For each cell, the numbers of the edges that touch it.
  std::vector<std::vector<int>> edgesOf_;
  // Per edge, whether it ends alone on its axis at a crossing or hop and so is left out of the
  // wires.
  std::vector<bool> dropped_;
  // Every committed wire and point with its net; each placement is checked against it.
  Sheet sheet_;
  std::vector<Flag> flags_;
  // Net of each flag, keyed by the point of its cell before any stub moves it; the first flag at a
  // point wins.
  std::map<Pt, int> netOfFlag_;
  std::vector<Symbol> symbols_out_;
  std::vector<Text> texts_;
  std::vector<Finding> findings_;
  // The last negative net given to an LTspice pin; it starts at -1, so the nets given out begin at
  // -2 and stay apart from the netlist's non-negative nets.
  int ownNet_ = -1;
};

}  // namespace

// A fresh Exporter for each call, run once.
AscExport exportAsc(const Circuit& circuit, const PinTable& pins, const ElementTable& elements,
                    const AscSymbolTable& symbols, const LtspicePinTable& ltspicePins) {
  return Exporter(circuit, pins, elements, symbols, ltspicePins).run();
}

}  // namespace ombrex
