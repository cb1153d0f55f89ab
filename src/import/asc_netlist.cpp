/*
 * Builds the connectivity of an LTspice schematic and the netlists it is compared with.
 * parseLtspicePins reads the pin table, and schematicNetlist gives every wire end, pin and flag
 * point a dense id through Points. A UnionFind then joins wire ends, points lying inside wires and
 * flags of one name, and the groups that hold a pin are numbered as nets. schematicNetlistText and
 * asDrawn render that result. fittedDrawingNetlist, namesByPlace and withoutLeftOut turn the
 * fitted drawing's Circuit into a comparable PartNetlist, matching each schematic symbol to a
 * drawn part by its block's top-left cell through DrawnParts.
 */
#include "import/asc_netlist.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <unordered_map>

#include <optional>
#include "base/fields.h"
#include "base/file_io.h"
#include "base/windows1252.h"
#include "circuit/union_find.h"
#include "circuit/wire_table.h"
#include "import/asc_import.h"
#include "import/asc_schematic.h"

namespace ombrex {

using ascfit::Point;

namespace {

// Succeeds only when the whole text is one number, because ptr must reach the end: "12" reads,
// while "12x" and "" fail.
bool readInt(std::string_view text, int& value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// "NAME=x,y" or "NAME=x,y>PIN"; the name may hold any character but "=".
bool readPin(std::string_view field, LtspicePin& pin) {
  // The name ends at the first '='. A field that starts with '=' or has none is rejected.
  const std::size_t equals = field.find('=');
  if (equals == 0 || equals == std::string_view::npos) return false;
  pin.name = std::string(field.substr(0, equals));
  std::string_view rest = field.substr(equals + 1);
  // "IN=-32,48>in" gives drawnAs "in" and leaves "-32,48" for the coordinates. A '>' with nothing
  // after it rejects the field.
  if (const std::size_t arrow = rest.find('>'); arrow != std::string_view::npos) {
    pin.drawnAs = std::string(rest.substr(arrow + 1));
    if (pin.drawnAs.empty()) return false;
    rest = rest.substr(0, arrow);
  }
  // Only the first comma splits, so "1,2,3" fails because "2,3" is not one whole number.
  const std::size_t comma = rest.find(',');
  return comma != std::string_view::npos && readInt(rest.substr(0, comma), pin.x) &&
         readInt(rest.substr(comma + 1), pin.y);
}

struct PointHash {
  std::size_t operator()(const Point& p) const {
    // x is scaled before the XOR with y, so a point and its mirror (x,y)/(y,x) usually hash apart,
    // which a plain XOR of equal hashes would not do.
    return std::hash<long long>()(p.x * 1000003LL) ^ std::hash<long long>()(p.y);
  }
};

// The points where something meets: wire ends, pins and flags, each once.
class Points {
 public:
  // Returns the point's existing id or the next free index. Ids are therefore 0..n-1 in first-seen
  // order, all()[id] is the point, and the ids double as UnionFind nodes.
  int at(Point p) {
    const auto [it, added] = ids_.try_emplace(p, static_cast<int>(points_.size()));
    if (added) points_.push_back(p);
    return it->second;
  }
  const std::vector<Point>& all() const { return points_; }

 private:
  std::unordered_map<Point, int, PointHash> ids_;
  std::vector<Point> points_;
};

// Joins each point that lies inside a wire (not at its ends, which are points already) to the
// wire: by row for horizontal wires, by column for vertical ones, one pass over the points of
// that row or column for each wire.
void joinWireMiddles(const ascfit::Schematic& schematic, const std::vector<Point>& points,
                     const std::vector<int>& wireEnds, UnionFind& groups,
                     std::vector<bool>& onMiddle) {
  onMiddle.assign(points.size(), false);
  // rows holds (x, id) per y and columns holds (y, id) per x. They are sorted below so each wire's
  // span can be found by binary search.
  std::map<long long, std::vector<std::pair<long long, int>>> rows, columns;
  for (std::size_t i = 0; i < points.size(); ++i) {
    rows[points[i].y].push_back({points[i].x, static_cast<int>(i)});
    columns[points[i].x].push_back({points[i].y, static_cast<int>(i)});
  }
  for (auto* lines : {&rows, &columns}) {
    for (auto& [line, list] : *lines) std::sort(list.begin(), list.end());
  }
  auto joinAlong = [&](const std::vector<std::pair<long long, int>>& list, long long from,
                       long long to, int wire) {
    // upper_bound on {from, -1} still lands on points at `from` itself, because ids are at least
    // 0. Those are skipped below and the loop stops before `to`, so a wire from x 0 to 10 with
    // points at 0, 5 and 10 joins only 5.
    auto it = std::upper_bound(list.begin(), list.end(), std::pair<long long, int>{from, -1});
    for (; it != list.end() && it->first < to; ++it) {
      if (it->first <= from) continue;
      groups.unite(it->second, wire);
      onMiddle[static_cast<std::size_t>(it->second)] = true;
    }
  };
  // Middle points join the group of the wire's first end; the union of its two ends is done by the
  // caller.
  for (std::size_t w = 0; w < schematic.wires.size(); ++w) {
    const auto& [a, b] = schematic.wires[w];
    const int end = wireEnds[w];
    if (a.y == b.y) {
      joinAlong(rows[a.y], std::min(a.x, b.x), std::max(a.x, b.x), end);
    } else if (a.x == b.x) {
      joinAlong(columns[a.x], std::min(a.y, b.y), std::max(a.y, b.y), end);
    } else {
      // A slanted wire: rare, so every point is tried.
      for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        // A zero cross product means the point is on the wire's line. Checking x alone is enough
        // for "inside", since a slanted wire has a.x != b.x.
        const bool onLine = (p.x - a.x) * (b.y - a.y) == (p.y - a.y) * (b.x - a.x);
        const bool inside = p.x > std::min(a.x, b.x) && p.x < std::max(a.x, b.x);
        if (onLine && inside) {
          groups.unite(static_cast<int>(i), end);
          onMiddle[i] = true;
        }
      }
    }
  }
}

// What the schematic leaves open: a drawn pin nothing else meets, a wire end that meets
// nothing.
void countOpen(SchematicNetlist& out, const std::vector<std::pair<int, int>>& wires,
               const std::vector<std::vector<int>>& pinPoints, const std::vector<int>& flagPoints,
               const std::vector<bool>& onMiddle, UnionFind& groups) {
  const std::size_t pointCount = onMiddle.size();
  // endsAt counts the wire ends at each point and othersAt the pins and flags there. itemsOfRoot
  // counts all of these per connected group.
  std::vector<int> endsAt(pointCount, 0), othersAt(pointCount, 0);
  std::map<int, int> itemsOfRoot;  // wire ends, pins and flags in each group
  for (const auto& [a, b] : wires) {
    for (const int end : {a, b}) {
      ++endsAt[end];
      ++itemsOfRoot[groups.find(end)];
    }
  }
  for (const std::vector<int>& at : pinPoints) {
    for (const int point : at) {
      ++othersAt[point];
      ++itemsOfRoot[groups.find(point)];
    }
  }
  for (const int point : flagPoints) {
    ++othersAt[point];
    ++itemsOfRoot[groups.find(point)];
  }
  for (std::size_t p = 0; p < pinPoints.size(); ++p) {
    for (std::size_t i = 0; i < pinPoints[p].size(); ++i) {
      // A pin with a lead is open when it is the only item in its group. A pin lying inside a wire
      // shares a group with that wire's two ends, so its count is 3 and it is not open.
      out.openPins += !out.drawnAs[p][i].empty() && itemsOfRoot[groups.find(pinPoints[p][i])] == 1;
    }
  }
  for (std::size_t point = 0; point < pointCount; ++point) {
    // A loose end is the only wire end at its point, with no pin or flag there and not inside
    // another wire. Two wires meeting end to end give endsAt 2, so neither end counts.
    out.looseEnds += endsAt[point] == 1 && othersAt[point] == 0 && !onMiddle[point];
  }
}

}  // namespace

const LtspiceSymbol* LtspicePinTable::find(std::string_view symbolName) const {
  // Only the last path component, lowercased, is compared, matching how parseLtspicePins stores
  // names. When a name repeats, the first entry wins.
  const std::string name = lowerAscii(symbolNameComponent(symbolName));
  for (const LtspiceSymbol& symbol : symbols) {
    if (symbol.name == name) return &symbol;
  }
  return nullptr;
}

LtspicePinLoad parseLtspicePins(std::string_view bytes) {
  LtspicePinLoad out;
  for (const std::string& line : splitLines(bytes)) {
    const std::vector<std::string_view> fields = words(line);
    if (fields.empty() || fields[0][0] == ';') continue;
    // The name is lowercased for find; the prefix is empty when the line has only a name.
    LtspiceSymbol symbol{
        lowerAscii(fields[0]), fields.size() > 1 ? std::string(fields[1]) : "", {}};
    // A line needs at least one pin field. Its first unreadable pin rejects the whole line, and
    // only the raw line is kept, as a message.
    bool good = fields.size() > 2;
    for (std::size_t i = 2; i < fields.size() && good; ++i) {
      good = readPin(fields[i], symbol.pins.emplace_back());
    }
    if (good) {
      out.table.symbols.push_back(std::move(symbol));
    } else {
      out.messages.push_back("ltspice-pins.ini: " + line);
    }
  }
  return out;
}

LtspicePinLoad loadLtspicePins(const DataFolders& folders) {
  const std::optional<std::filesystem::path> file = folders.find("ltspice-pins.ini");
  // A missing or unreadable file parses as empty text, giving an empty table and no messages.
  const FileRead read = file ? readFile(*file) : FileRead{};
  return parseLtspicePins(read.ok ? read.bytes : std::string());
}

SchematicNetlist schematicNetlist(std::string_view bytes, const LtspicePinTable& pins) {
  const ascfit::Schematic schematic = ascfit::readSchematic(bytes);
  SchematicNetlist out;
  Points points;
  std::vector<int> wireEnds;
  std::vector<std::pair<int, int>> joined;
  for (const ascfit::AscWire& wire : schematic.wires) {
    // Wire ends get the first ids. wireEnds[w] is wire w's first end, and joined keeps both ends
    // in wire order.
    wireEnds.push_back(points.at(wire.a));
    joined.push_back({wireEnds.back(), points.at(wire.b)});
  }
  std::vector<std::vector<int>> pinPoints;
  std::vector<const LtspiceSymbol*> kinds;
  for (std::size_t s = 0; s < schematic.symbols.size(); ++s) {
    const ascfit::AscSymbol& symbol = schematic.symbols[s];
    const LtspiceSymbol* kind = pins.find(symbol.name);
    // A symbol without a pin table entry adds no points, so wire ends reaching it stay loose.
    if (!kind) {
      out.leftOut.push_back({windows1252ToUtf8(symbol.instName),
                             windows1252ToUtf8(symbolNameComponent(symbol.name))});
      out.symbolOfLeftOut.push_back(s);
      continue;
    }
    out.symbolOfPart.push_back(s);
    kinds.push_back(kind);
    NetlistPart& part = out.netlist.parts.emplace_back();
    part.reference = windows1252ToUtf8(symbol.instName);
    part.symbol = windows1252ToUtf8(symbolNameComponent(symbol.name));
    // With an instance name the value is the second label, otherwise the first; a missing label
    // gives "".
    std::size_t value = symbol.instName.empty() ? 0 : 1;
    out.values.push_back(value < symbol.labels.size() ? windows1252ToUtf8(symbol.labels[value])
                                                      : std::string());
    std::vector<int>& at = pinPoints.emplace_back();
    std::vector<std::string>& drawn = out.drawnAs.emplace_back();
    for (const LtspicePin& pin : kind->pins) {
      // The pin's offset is turned by the symbol's orientation and added to its origin. Pins
      // landing on the same point share one id.
      const Point offset = ascfit::orient({pin.x, pin.y}, symbol.orientation);
      at.push_back(points.at({symbol.at.x + offset.x, symbol.at.y + offset.y}));
      part.pins.push_back({pin.name, -1});
      drawn.push_back(pin.drawnAs);
    }
  }
  std::vector<int> flagPoints;
  for (const ascfit::AscFlag& flag : schematic.flags) flagPoints.push_back(points.at(flag.at));

  // One node per point, then one per flag name: flags of one name are one net.
  const std::size_t pointCount = points.all().size();
  std::map<std::string, int> names;
  std::vector<std::string> nameOf;
  for (const ascfit::AscFlag& flag : schematic.flags) {
    // Names are keyed uppercase, so "Out" and "OUT" are one net. Each gets the node pointCount +
    // its first-appearance index, and nameOf keeps the first flag's spelling.
    const auto [it, added] =
        names.try_emplace(upperAscii(flag.name), static_cast<int>(pointCount + nameOf.size()));
    if (added) nameOf.push_back(flag.name == "0" ? "0" : windows1252ToUtf8(flag.name));
  }
  UnionFind groups(pointCount + nameOf.size());
  for (const auto& [a, b] : joined) groups.unite(a, b);
  std::vector<bool> onMiddle;
  joinWireMiddles(schematic, points.all(), wireEnds, groups, onMiddle);
  for (std::size_t f = 0; f < schematic.flags.size(); ++f) {
    groups.unite(flagPoints[f], names[upperAscii(schematic.flags[f].name)]);
  }

  // Runs once all unions are done, so group sizes are final.
  countOpen(out, joined, pinPoints, flagPoints, onMiddle, groups);

  // Nets: the groups that hold a pin, numbered as they first appear.
  std::map<int, int> netOfRoot;
  // Nets are numbered in part order and then pin order; netNames grows by one empty name per new
  // net.
  for (std::size_t p = 0; p < out.netlist.parts.size(); ++p) {
    for (std::size_t i = 0; i < pinPoints[p].size(); ++i) {
      const int root = groups.find(pinPoints[p][i]);
      const auto [it, added] =
          netOfRoot.try_emplace(root, static_cast<int>(out.netlist.netNames.size()));
      if (added) out.netlist.netNames.emplace_back();
      out.netlist.parts[p].pins[i].net = it->second;
    }
  }
  // A name node names a net only if some pin shares its group, so a flag-only net yields no name.
  // When two flag names end up joined, the one seen first in the file wins.
  for (std::size_t n = 0; n < nameOf.size(); ++n) {
    const auto it = netOfRoot.find(groups.find(static_cast<int>(pointCount + n)));
    if (it != netOfRoot.end() && out.netlist.netNames[it->second].empty()) {
      out.netlist.netNames[it->second] = nameOf[n];
    }
  }
  return out;
}

std::string schematicNetlistText(const SchematicNetlist& netlist, std::string_view title) {
  std::string text = "* " + std::string(title) + "\n";
  std::vector<std::string> names = netlist.netlist.netNames;
  int numbered = 0;
  for (std::string& name : names) {
    if (!name.empty()) continue;
    char buffer[16];
    // Unnamed nets become N001, N002... in net order, which is their order of first appearance.
    std::snprintf(buffer, sizeof buffer, "N%03d", ++numbered);
    name = buffer;
  }
  for (std::size_t p = 0; p < netlist.netlist.parts.size(); ++p) {
    const NetlistPart& part = netlist.netlist.parts[p];
    // A part without a reference is printed as "?" followed by its symbol name.
    text += part.reference.empty() ? "?" + part.symbol : part.reference;
    for (const PartPin& pin : part.pins) text += " " + names[static_cast<std::size_t>(pin.net)];
    if (!netlist.values[p].empty()) text += " " + netlist.values[p];
    text += "\n";
  }
  if (!netlist.leftOut.empty()) {
    text += "* left out, their pins unknown:";
    for (const LeftOutPart& part : netlist.leftOut) {
      text += " " + (part.reference.empty() ? std::string("?") : part.reference) + " (" +
              part.symbol + ")";
    }
    text += "\n";
  }
  return text + ".end\n";
}

PartNetlist asDrawn(const SchematicNetlist& netlist) {
  PartNetlist out;
  out.netNames = netlist.netlist.netNames;
  for (std::size_t p = 0; p < netlist.netlist.parts.size(); ++p) {
    const NetlistPart& part = netlist.netlist.parts[p];
    NetlistPart& drawn = out.parts.emplace_back(NetlistPart{part.reference, part.symbol, {}});
    for (std::size_t i = 0; i < part.pins.size(); ++i) {
      const std::string& name = netlist.drawnAs[p][i];
      // Net indices are kept as they are; pins with no drawn counterpart are dropped, so a part
      // may end up with fewer pins.
      if (!name.empty()) drawn.pins.push_back({name, part.pins[i].net});
    }
  }
  return out;
}

namespace {

// The drawn parts of the schematic's symbols, by the top left cell of their blocks; none for
// a box.
class DrawnParts {
 public:
  DrawnParts(const Circuit& circuit, const AscFitted& fitted) : fitted_(fitted) {
    for (std::size_t p = 0; p < circuit.parts.size(); ++p) {
      // A later part with the same top-left cell replaces an earlier one.
      byCorner_[{circuit.parts[p].box.left, circuit.parts[p].box.top}] = p;
    }
  }
  std::optional<std::size_t> of(std::size_t symbol) const {
    // Empty for an index beyond the fit's parts, a symbol fitted as a box, or a corner with no
    // drawn part.
    if (symbol >= fitted_.parts.size() || fitted_.parts[symbol].box) return std::nullopt;
    const auto found = byCorner_.find(fitted_.parts[symbol].corner);
    if (found == byCorner_.end()) return std::nullopt;
    return found->second;
  }

 private:
  const AscFitted& fitted_;
  std::map<std::pair<long long, long long>, std::size_t> byCorner_;
};

}  // namespace

std::vector<std::string> namesByPlace(const Circuit& circuit, const AscFitted& fitted,
                                      const SchematicNetlist& schematic) {
  const DrawnParts drawn(circuit, fitted);
  std::vector<std::string> named(circuit.parts.size());
  for (std::size_t i = 0; i < schematic.symbolOfPart.size(); ++i) {
    const std::string& reference = schematic.netlist.parts[i].reference;
    if (circuit_cells::readsAsReference(reference)) continue;
    const auto p = drawn.of(schematic.symbolOfPart[i]);
    // Only a drawn part that has no reference of its own takes the schematic's name.
    if (p && circuit.parts[*p].reference.empty()) named[*p] = reference;
  }
  return named;
}

PartNetlist fittedDrawingNetlist(const Circuit& circuit, const AscFitted& fitted,
                                 const SchematicNetlist& schematic) {
  const DrawnParts drawn(circuit, fitted);
  std::vector<bool> dropped(circuit.parts.size(), false);
  for (const std::size_t symbol : schematic.symbolOfLeftOut) {
    if (const auto p = drawn.of(symbol)) dropped[*p] = true;
  }
  const std::vector<std::string> named = namesByPlace(circuit, fitted, schematic);
  PartNetlist out = partNetlist(circuit);
  // Two coupled windings drawn as one transformer: each winding's pins are on the nets where
  // the fit led them to the block.
  std::vector<NetlistPart> windings;
  // Counts how many schematic parts landed on each drawn part.
  std::map<std::size_t, int> symbolsAt;
  for (const std::size_t symbol : schematic.symbolOfPart) {
    if (const auto p = drawn.of(symbol)) ++symbolsAt[*p];
  }
  for (std::size_t i = 0; i < schematic.symbolOfPart.size(); ++i) {
    const std::size_t symbol = schematic.symbolOfPart[i];
    const auto p = drawn.of(symbol);
    // Exactly two symbols on one four-pin drawn part are read as a transformer. The drawn part is
    // dropped and each symbol becomes a winding built from its first two fitted pins.
    if (!p || symbolsAt[*p] != 2 || circuit.parts[*p].pins.size() != 4) continue;
    dropped[*p] = true;
    const NetlistPart& wound = schematic.netlist.parts[i];
    NetlistPart& winding = windings.emplace_back(NetlistPart{wound.reference, wound.symbol, {}});
    for (std::size_t k = 0; k < fitted.parts[symbol].pins.size() && k < 2; ++k) {
      const auto [x, y] = fitted.parts[symbol].pins[k];
      // A pin cell outside the grid gets net -1.
      const bool inside = x >= 0 && y >= 0 && x < kGridColumns && y < kGridRows;
      winding.pins.push_back(
          {schematic.drawnAs[i][k], inside ? circuit.cellNets[y * kGridColumns + x] : -1});
    }
  }
  // partNetlist keeps the parts in order, without joints, grounds, supplies and terminals.
  std::vector<NetlistPart> kept;
  // out.parts holds only Part-role parts, in circuit order. `next` walks it in step, which is why
  // dropped parts still advance it before being skipped.
  std::size_t next = 0;
  for (std::size_t p = 0; p < circuit.parts.size(); ++p) {
    if (circuit.parts[p].role != SymbolRole::Part) continue;
    NetlistPart& part = out.parts[next++];
    if (dropped[p]) continue;
    if (!named[p].empty()) part.reference = named[p];
    kept.push_back(std::move(part));
  }
  // Windings follow the kept parts, in schematic order.
  kept.insert(kept.end(), windings.begin(), windings.end());
  out.parts = std::move(kept);
  return out;
}

PartNetlist withoutLeftOut(PartNetlist drawing, const SchematicNetlist& schematic) {
  std::erase_if(drawing.parts, [&schematic](const NetlistPart& part) {
    return std::any_of(schematic.leftOut.begin(), schematic.leftOut.end(),
                       [&part](const LeftOutPart& left) {
                         // References compare case-insensitively, and a left-out part with no
                         // reference removes nothing.
                         return !left.reference.empty() &&
                                upperAscii(left.reference) == upperAscii(part.reference);
                       });
  });
  return drawing;
}

}  // namespace ombrex
