#include "import/asc_fit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <system_error>
#include <unordered_set>

#include "base/file_io.h"
#include "base/grid.h"
#include "base/messages.h"
#include "base/windows1252.h"
#include "document/command.h"
#include "import/asc_encoding.h"

namespace ombrex {
namespace {

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

std::optional<long long> readNumber(std::string_view field) {
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty() || field.size() > 15) return std::nullopt;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (ec != std::errc() || ptr != field.data() + field.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return std::llround(value);
}

// v / s to the nearest integer, halves to even, for s > 0.
long long scaled(long long v, long long s) {
  long long q = v / s;
  long long r = v % s;
  if (r < 0) {
    r += s;
    --q;
  }
  if (2 * r > s || (2 * r == s && q % 2 != 0)) ++q;
  return q;
}

// ------------------------------------------------------------------------------------------
// LTspice's pins of the symbols the import knows, in LTspice units from the symbol origin at
// R0. `role` is the pin's place in the pin order of the library symbol it is drawn as (the
// order of "terminals.ini"); -1 for a pin that symbol has no lead for.

struct LtPin {
  int x = 0;
  int y = 0;
  int role = -1;
};
using LtShape = std::vector<LtPin>;

const LtShape kTwoPin16To96 = {{16, 16, 0}, {16, 96, 1}};
const LtShape kTwoPin16To64 = {{16, 0, 0}, {16, 64, 1}};
const LtShape kSource16To96 = {{0, 16, 0}, {0, 96, 1}};
const LtShape kSource0To80 = {{0, 0, 0}, {0, 80, 1}};
const LtShape kOpamp = {{-32, 48, 0}, {-32, 80, 1}, {32, 64, 2}};
const LtShape kOpamp2 = {{-32, 80, 1}, {-32, 48, 0}, {0, 32, -1}, {0, 96, -1}, {32, 64, 2}};
const LtShape kUniversalOpamp2 = {
    {-32, 16, 1}, {-32, -16, 0}, {0, -32, -1}, {0, 32, -1}, {32, 0, 2}};
const LtShape kBipolar = {{64, 0, 0}, {0, 48, 1}, {64, 96, 2}};
const LtShape kBipolar4 = {{64, 0, 0}, {0, 48, 1}, {64, 96, 2}, {64, 48, -1}};
const LtShape kMos = {{48, 0, 0}, {0, 80, 1}, {48, 96, 2}};
const LtShape kMos4 = {{48, 0, 0}, {0, 80, 1}, {48, 96, 2}, {48, 48, -1}};
const LtShape kJfet = {{48, 0, 0}, {0, 64, 1}, {48, 96, 2}};

// An LTspice symbol the import knows: the word it is looked up by in the library, and the
// pin layouts it may have (more than one where LTspice's variants differ; the one whose pins
// meet the most wires wins).
struct KnownSymbol {
  std::string_view ltspice;
  std::string_view libraryWord;
  std::vector<const LtShape*> shapes;
};

const std::vector<KnownSymbol>& knownSymbols() {
  static const LtShape kSw = {{0, 16, 0}, {0, 96, 1}, {-48, 80, -1}, {-48, 32, -1}};
  static const LtShape kE = {{0, 16, 0}, {0, 96, 1}, {-48, 32, -1}, {-48, 80, -1}};
  static const LtShape kG = {{0, 96, 0}, {0, 16, 1}, {-48, 32, -1}, {-48, 80, -1}};
  static const LtShape kBi2 = {{0, 0, 1}, {0, 80, 0}};
  static const std::vector<KnownSymbol> table = {
      {"res", "res", {&kTwoPin16To96}},
      {"res2", "res", {&kTwoPin16To64}},
      {"ind", "ind", {&kTwoPin16To96}},
      {"ind2", "ind", {&kTwoPin16To96}},
      {"cap", "cap", {&kTwoPin16To64}},
      {"polcap", "polcap", {&kTwoPin16To64}},
      {"diode", "diode", {&kTwoPin16To64}},
      {"zener", "zener", {&kTwoPin16To64}},
      {"schottky", "schottky", {&kTwoPin16To64}},
      {"led", "led", {&kTwoPin16To64}},
      {"varactor", "diode", {&kTwoPin16To64}},
      {"npn", "npn", {&kBipolar}},
      {"pnp", "pnp", {&kBipolar}},
      {"npn4", "npn", {&kBipolar4}},
      {"pnp4", "pnp", {&kBipolar4}},
      {"lpnp", "pnp", {&kBipolar4}},
      {"nmos", "nmos", {&kMos}},
      {"pmos", "pmos", {&kMos}},
      {"nmos4", "nmos", {&kMos4}},
      {"pmos4", "pmos", {&kMos4}},
      {"mesfet", "njf", {&kMos}},
      {"njf", "njf", {&kJfet}},
      {"pjf", "pjf", {&kJfet}},
      {"voltage", "voltage", {&kSource16To96}},
      {"current", "current", {&kSource0To80}},
      {"sw", "sw", {&kSw}},
      {"csw", "sw", {&kSource0To80}},
      {"bv", "e", {&kSource16To96}},
      {"bi", "e", {&kSource0To80}},
      {"bi2", "e", {&kBi2}},
      {"e", "e", {&kE}},
      {"e2", "e", {&kE}},
      {"g", "e", {&kG}},
      {"g2", "e", {&kG}},
      {"f", "e", {&kSource0To80, &kSource16To96}},
      {"h", "e", {&kSource0To80, &kSource16To96}},
      {"opamp", "opamp", {&kOpamp}},
      {"opamp2", "opamp", {&kOpamp2}},
      {"universalopamp2", "opamp", {&kUniversalOpamp2}},
      {"universalopamp", "opamp", {&kUniversalOpamp2, &kOpamp2}},
      {"1pole", "opamp", {&kOpamp2, &kUniversalOpamp2, &kOpamp}},
      {"opamp1_all", "opamp", {&kOpamp2, &kUniversalOpamp2, &kOpamp}},
  };
  return table;
}

const KnownSymbol* knownSymbol(std::string_view lowerName) {
  for (const KnownSymbol& known : knownSymbols()) {
    if (known.ltspice == lowerName) return &known;
  }
  return nullptr;
}

// The op-amp layouts an op-amp of unknown layout is tried with.
const std::vector<const LtShape*> kAnyOpamp = {&kOpamp2, &kUniversalOpamp2, &kOpamp};

// The digital gates by the start of their LTspice name ("and", "and3", "logic_and").
struct GateWord {
  std::string_view prefix;
  std::string_view libraryWord;
};
constexpr GateWord kGates[] = {{"nand", "nand"},  {"nor", "nor"},       {"xor", "xor"},
                               {"and", "and"},    {"or", "or"},         {"inv", "not"},
                               {"buf", "buffer"}, {"schmt", "schmitt"}, {"schmitt", "schmitt"}};

// ------------------------------------------------------------------------------------------
// The schematic as read.

struct Point {
  long long x = 0;
  long long y = 0;
  friend bool operator==(const Point&, const Point&) = default;
  friend auto operator<=>(const Point&, const Point&) = default;
};

struct AscWire {
  Point a, b;
};

struct AscSymbol {
  std::string name;  // as in the file, folders and escapes included
  Point at;
  AscOrientation orientation;
  std::vector<std::string> labels;  // InstName, Value, Value2 as they come
  std::string instName;
};

struct AscFlag {
  Point at;
  std::string name;
};

struct AscText {
  Point at;
  std::string justification;
  std::string text;
};

struct Schematic {
  std::vector<AscWire> wires;
  std::vector<AscSymbol> symbols;
  std::vector<AscFlag> flags;
  std::vector<AscText> texts;
  std::vector<std::string> badLines;
};

Schematic readSchematic(std::string_view bytes) {
  Schematic s;
  for (const std::string& full : splitLines(decodeAscText(bytes))) {
    const std::string_view line = trim(full);
    const auto w = words(line);
    if (w.empty()) continue;
    auto bad = [&] { s.badLines.push_back(std::string(line.substr(0, 120))); };
    if (w[0] == "WIRE") {
      if (w.size() < 5) {
        bad();
        continue;
      }
      const auto x1 = readNumber(w[1]), y1 = readNumber(w[2]), x2 = readNumber(w[3]),
                 y2 = readNumber(w[4]);
      if (!x1 || !y1 || !x2 || !y2) {
        bad();
        continue;
      }
      s.wires.push_back({{*x1, *y1}, {*x2, *y2}});
    } else if (w[0] == "FLAG") {
      const auto x = w.size() > 3 ? readNumber(w[1]) : std::nullopt;
      const auto y = w.size() > 3 ? readNumber(w[2]) : std::nullopt;
      if (!x || !y) {
        bad();
        continue;
      }
      s.flags.push_back({{*x, *y}, std::string(line.substr(w[3].data() - line.data()))});
    } else if (w[0] == "SYMBOL") {
      // Names may hold escaped spaces: x, y and the orientation are the last three fields.
      if (w.size() < 5) {
        bad();
        continue;
      }
      const auto x = readNumber(w[w.size() - 3]), y = readNumber(w[w.size() - 2]);
      const auto orientation = readOrientation(w.back());
      if (!x || !y || !orientation) {
        bad();
        continue;
      }
      const std::size_t nameStart = w[1].data() - line.data();
      const std::size_t nameEnd = w[w.size() - 3].data() - line.data();
      AscSymbol symbol;
      symbol.name = std::string(trim(line.substr(nameStart, nameEnd - nameStart)));
      symbol.at = {*x, *y};
      symbol.orientation = *orientation;
      s.symbols.push_back(std::move(symbol));
    } else if (w[0] == "SYMATTR" && w.size() >= 2 && !s.symbols.empty()) {
      const std::size_t valueStart = w[1].data() - line.data() + w[1].size();
      const std::string value(trim(line.substr(std::min(valueStart, line.size()))));
      if (value.empty() || value == "\"\"") continue;
      AscSymbol& symbol = s.symbols.back();
      if (w[1] == "InstName") {
        symbol.instName = value;
        symbol.labels.insert(symbol.labels.begin(), value);
      } else if (w[1] == "Value" || w[1] == "Value2") {
        symbol.labels.push_back(value);
      }
    } else if (w[0] == "TEXT" || w[0] == "text") {
      if (w.size() < 6) {
        bad();
        continue;
      }
      const auto x = readNumber(w[1]), y = readNumber(w[2]);
      if (!x || !y) {
        bad();
        continue;
      }
      const std::size_t textStart = w[5].data() - line.data();
      s.texts.push_back({{*x, *y}, std::string(w[3]), std::string(line.substr(textStart))});
    }
  }
  return s;
}

// A TEXT's rows as LTspice shows them: split at "\n", "\\" a backslash, the leading "!" of a
// directive and ";" of a comment not shown.
std::vector<std::string> textRows(std::string_view text) {
  std::vector<std::string> rows(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      rows.emplace_back();
      ++i;
    } else if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
      rows.back() += '\\';
      ++i;
    } else {
      rows.back() += text[i];
    }
  }
  std::string& first = rows.front();
  const std::size_t start = first.find_first_not_of(' ');
  if (start != std::string::npos && (first[start] == '!' || first[start] == ';')) {
    first.erase(0, start + 1);
  }
  while (!rows.empty() && trim(rows.back()).empty()) rows.pop_back();
  for (std::string& row : rows) {
    while (!row.empty() && (row.back() == ' ' || row.back() == '\r')) row.pop_back();
  }
  return rows;
}

// LTspice's orientation applied to an offset: turned clockwise on screen, then mirrored.
Point orient(Point p, AscOrientation o) {
  for (int k = 1; k < o.number; ++k) p = {-p.y, p.x};
  if (o.isMirrored) p.x = -p.x;
  return p;
}

// ------------------------------------------------------------------------------------------
// What the library offers for a symbol.

struct Resolved {
  int number = -1;                       // library symbol, -1 for a box
  const TerminalEntry* entry = nullptr;  // its terminal cells, when the table has them
  std::vector<const LtShape*> shapes;    // pin layouts to try
  bool direct = false;                   // found under its own LTspice name
};

const TerminalEntry* terminalEntry(const AscFitData& data, const std::string& name) {
  for (const TerminalEntry& entry : data.terminals) {
    if (std::find(entry.names.begin(), entry.names.end(), name) != entry.names.end()) {
      return &entry;
    }
  }
  return nullptr;
}

// The library symbol a word names: the entry that holds it as "(word)", else the usual
// lookup.
int findLibraryWord(const SymbolTable& symbols, std::string_view word) {
  const std::string bracketed = "(" + lowerAscii(word) + ")";
  for (int n = 1; n <= symbols.count(); ++n) {
    if (lowerAscii(symbols.name(n)).find(bracketed) != std::string::npos) return n;
  }
  return findSymbolByName(symbols, word);
}

Resolved resolve(const AscSymbol& symbol, const SymbolTable& symbols, const AscFitData& data) {
  Resolved r;
  const std::string component = lowerAscii(symbolNameComponent(symbol.name));
  const std::string path = lowerAscii(symbol.name);
  const KnownSymbol* known = knownSymbol(component);
  auto finish = [&](int number, bool direct) {
    r.number = number;
    r.direct = direct;
    if (number > 0) r.entry = terminalEntry(data, symbols.name(number));
    return r;
  };
  // The whole-word lookup first, as the exact import does it.
  if (const int number = findSymbolByName(symbols, symbol.name); number > 0) {
    if (known) r.shapes = known->shapes;
    return finish(number, true);
  }
  for (const AscAlias& alias : data.aliases) {
    if (!aliasMatches(alias.pattern, component) && !aliasMatches(alias.pattern, path)) continue;
    const int number = findLibraryWord(symbols, alias.symbol);
    if (number < 0) continue;
    if (const KnownSymbol* target = knownSymbol(lowerAscii(alias.symbol))) {
      r.shapes = target->shapes;
    }
    return finish(number, false);
  }
  if (known) {
    r.shapes = known->shapes;
    return finish(findLibraryWord(symbols, known->libraryWord), true);
  }
  const bool opampFolder = path.find("opamp") != std::string::npos ||
                           path.find("op-amp") != std::string::npos ||
                           path.find("op_amp") != std::string::npos;
  if (opampFolder) {
    r.shapes = kAnyOpamp;
    return finish(findLibraryWord(symbols, "opamp"), false);
  }
  struct Family {
    std::string_view part;
    std::string_view libraryWord;
    const LtShape* shape;
  };
  static const Family kFamilies[] = {{"pnp", "pnp", &kBipolar},     {"npn", "npn", &kBipolar},
                                     {"mosfet_n", "nmos", &kMos},   {"mosfet_p", "pmos", &kMos},
                                     {"nmos", "nmos", &kMos},       {"pmos", "pmos", &kMos},
                                     {"xtal", "crystal", nullptr},  {"crystal", "crystal", nullptr},
                                     {"led", "led", &kTwoPin16To64}};
  for (const Family& family : kFamilies) {
    if (path.find(family.part) == std::string::npos) continue;
    if (family.shape) r.shapes = {family.shape};
    return finish(findLibraryWord(symbols, family.libraryWord), false);
  }
  std::string gate = component;
  if (gate.starts_with("logic_")) gate.erase(0, 6);
  if (path.starts_with("digital\\") || component != gate) {
    for (const GateWord& g : kGates) {
      if (gate.starts_with(g.prefix)) {
        const std::string word(g.libraryWord);
        for (int n = 1; n <= symbols.count(); ++n) {
          if (lowerAscii(symbols.name(n)).find(word) != std::string::npos) return finish(n, false);
        }
      }
    }
  }
  return r;
}

// ------------------------------------------------------------------------------------------
// The layout at one scale, in cells that may be negative: the caller moves it into the
// drawing.

struct Segment {
  Point a, b;
};

struct PlacedBlock {
  int number = 0;
  AscOrientation orientation;
  Point corner;
  std::string name;
};

struct Row {
  std::string text;
  Point at;
  bool isLabel = false;  // an instance name, value or flag: placed in free cells
};

struct PlacedPart {
  std::vector<Point> pins;  // where the part's wires end, in cells
  bool twoTerminal = false;
  bool box = false;
};

struct Layout {
  std::vector<Segment> wires;
  std::vector<std::pair<Point, Point>> boxes;
  std::vector<PlacedBlock> blocks;
  std::vector<Row> rows;
  std::vector<PlacedPart> parts;
  Point low{0, 0}, high{-1, -1};  // the extent, texts counted up to kTextExtent characters
  bool empty = true;
  void take(Point p) {
    if (empty) {
      low = high = p;
      empty = false;
      return;
    }
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
};

// A text row counts for the fit up to the widest drawing; what runs past the right edge of the
// drawing is cut and reported.
constexpr long long kTextExtent = kGridColumns;
// How far from its part or point a label may go looking for free cells.
constexpr long long kLabelReach = 8;

class Occupancy {
 public:
  void mark(Point p) { cells_.insert(key(p)); }
  bool taken(Point p) const { return cells_.contains(key(p)); }
  void markSegment(Point a, Point b) {
    const long long steps = std::max(std::llabs(b.x - a.x), std::llabs(b.y - a.y));
    for (long long i = 0; i <= steps; ++i) {
      const long long x = steps == 0 ? a.x : a.x + scaled((b.x - a.x) * i * 2, steps * 2);
      const long long y = steps == 0 ? a.y : a.y + scaled((b.y - a.y) * i * 2, steps * 2);
      mark({x, y});
    }
  }
  bool rowFree(Point at, std::size_t length) const {
    for (std::size_t i = 0; i < length; ++i) {
      if (taken({at.x + static_cast<long long>(i), at.y})) return false;
    }
    return true;
  }
  void markRow(Point at, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) mark({at.x + static_cast<long long>(i), at.y});
  }

 private:
  static std::uint64_t key(Point p) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) |
           static_cast<std::uint32_t>(p.y);
  }
  std::unordered_set<std::uint64_t> cells_;
};

SymbolBlock shownBlock(const SymbolTable& symbols, int number, AscOrientation o) {
  const SymbolBlock& block = symbols.block(number, o.number);
  if (!o.isMirrored) return block;
  SymbolBlock out;
  for (int r = 0; r < kBlockRows; ++r) {
    for (int c = 0; c < kBlockColumns; ++c) out.set(c, r, block.at(kBlockColumns - 1 - c, r));
  }
  return out;
}

struct Ink {
  Point low, high;
  bool any = false;
};

Ink inkOf(const SymbolBlock& block, Point corner) {
  Ink ink;
  for (int r = 0; r < kBlockRows; ++r) {
    for (int c = 0; c < kBlockColumns; ++c) {
      if (block.at(c, r) == 0) continue;
      const Point p{corner.x + c, corner.y + r};
      if (!ink.any) {
        ink.low = ink.high = p;
        ink.any = true;
      }
      ink.low = {std::min(ink.low.x, p.x), std::min(ink.low.y, p.y)};
      ink.high = {std::max(ink.high.x, p.x), std::max(ink.high.y, p.y)};
    }
  }
  if (!ink.any) ink.low = ink.high = corner;
  return ink;
}

long long median(std::vector<long long> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  if (n % 2 == 1) return values[n / 2];
  return scaled(values[n / 2 - 1] + values[n / 2], 2);
}

class LayoutBuilder {
 public:
  LayoutBuilder(const Schematic& s, const SymbolTable& symbols, const AscFitData& data,
                const std::vector<Resolved>& resolved, int unitsX, int unitsY)
      : s_(s), symbols_(symbols), data_(data), resolved_(resolved), ux_(unitsX), uy_(unitsY) {
    for (const AscWire& w : s.wires) {
      ends_.insert(w.a);
      ends_.insert(w.b);
    }
    for (const AscFlag& f : s.flags) ends_.insert(f.at);
  }

  Layout build() {
    for (const AscWire& w : s_.wires) addWire(cell(w.a), cell(w.b));
    for (std::size_t i = 0; i < s_.symbols.size(); ++i) placeSymbol(i);
    for (const AscFlag& f : s_.flags) {
      if (f.name == "0") placeGround(cell(f.at));
    }
    for (const AscText& t : s_.texts) placeText(t);
    for (const AscFlag& f : s_.flags) {
      if (f.name != "0") placeFlag(f);
    }
    for (const Pending& p : pendingLabels_) placeLabels(p);
    return std::move(layout_);
  }

 private:
  struct Pending {
    std::vector<std::string> rows;
    Ink ink;
    bool vertical = true;
  };

  Point cell(Point units) const { return {scaled(units.x, ux_), scaled(units.y, uy_)}; }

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
    // The pin layout whose pins meet the most wire ends and flags.
    const LtShape* shape = nullptr;
    int best = -1;
    for (const LtShape* candidate : r.shapes) {
      const int n = hits(symbol, *candidate);
      if (n > best) {
        best = n;
        shape = candidate;
      }
    }
    if (shape && best == 0 && !r.direct) shape = nullptr;
    if (r.number < 0) {
      placeBox(symbol);
      return;
    }
    PlacedPart part;
    const auto* terminals =
        r.entry && !r.entry->ltspiceName.empty() ? &r.entry->terminals[o.number - 1] : nullptr;
    Point corner;
    if (shape && terminals) {
      std::vector<long long> xs, ys;
      std::vector<std::pair<Point, std::optional<Point>>> pins;  // pin cell, terminal in block
      for (const LtPin& pin : *shape) {
        const Point off = orient({pin.x, pin.y}, o);
        const Point at = cell({symbol.at.x + off.x, symbol.at.y + off.y});
        std::optional<Point> terminal;
        if (pin.role >= 0 && pin.role < static_cast<int>(terminals->size()) &&
            (*terminals)[pin.role]) {
          const BlockCell t = *(*terminals)[pin.role];
          terminal = Point{o.isMirrored ? kBlockColumns - 1 - t.column : t.column, t.row};
          xs.push_back(at.x - terminal->x);
          ys.push_back(at.y - terminal->y);
        }
        pins.push_back({at, terminal});
        part.pins.push_back(at);
      }
      if (xs.empty()) {
        corner = pickCorner(symbol, r.number);
      } else {
        corner = {median(xs), median(ys)};
      }
      const SymbolBlock block = shownBlock(symbols_, r.number, o);
      const Ink ink = inkOf(block, corner);
      for (const auto& [at, terminal] : pins) {
        if (terminal) {
          const Point t{corner.x + terminal->x, corner.y + terminal->y};
          addStub(t, at, terminal->y == 0 || terminal->y == kBlockRows - 1);
        } else {
          // A pin the drawn symbol has no lead for (an op-amp's supply): to its edge.
          const Point edge{std::clamp(at.x, ink.low.x, ink.high.x),
                           std::clamp(at.y, ink.low.y, ink.high.y)};
          if (edge != at) addStub(edge, at, edge.x == at.x);
        }
      }
      part.twoTerminal = shape->size() == 2;
    } else {
      corner = pickCorner(symbol, r.number);
    }
    addBlock(r.number, o, corner);
    layout_.parts.push_back(std::move(part));
    const SymbolBlock block = shownBlock(symbols_, r.number, o);
    pendingLabels_.push_back({symbol.labels, inkOf(block, corner), o.number % 2 == 1});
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
  void placeBox(const AscSymbol& symbol) {
    constexpr long long kReach = 160;
    std::vector<Point> pins;
    for (const Point& end : ends_) {
      if (std::llabs(end.x - symbol.at.x) > kReach || std::llabs(end.y - symbol.at.y) > kReach) {
        continue;
      }
      if (!looseEnd(end)) continue;
      // The end belongs to the nearest part of unknown pins.
      bool nearest = true;
      const long long mine = std::llabs(end.x - symbol.at.x) + std::llabs(end.y - symbol.at.y);
      for (const AscSymbol& other : s_.symbols) {
        if (&other == &symbol || !unknownPins(other)) continue;
        if (std::llabs(end.x - other.at.x) + std::llabs(end.y - other.at.y) < mine) {
          nearest = false;
          break;
        }
      }
      if (nearest) pins.push_back(cell(end));
    }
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
    if (static_cast<long long>(name.size()) <= high.x - low.x - 1) {
      const Point at{low.x + 1 + (high.x - low.x - 1 - static_cast<long long>(name.size())) / 2,
                     low.y + (high.y - low.y) / 2};
      layout_.rows.push_back({name, at, false});
      occupied_.markRow(at, name.size());
    } else {
      labels.push_back(name);
    }
    PlacedPart part;
    part.box = true;
    part.pins = pins;
    layout_.parts.push_back(std::move(part));
    Ink ink;
    ink.low = low;
    ink.high = high;
    ink.any = true;
    pendingLabels_.push_back({labels, ink, high.y - low.y >= high.x - low.x});
  }

  bool unknownPins(const AscSymbol& symbol) const {
    const std::size_t i = static_cast<std::size_t>(&symbol - s_.symbols.data());
    return resolved_[i].number < 0;
  }

  // A wire end no other wire meets, no flag and no known pin sits on.
  bool looseEnd(Point end) const {
    int wires = 0;
    for (const AscWire& w : s_.wires) wires += (w.a == end) + (w.b == end);
    if (wires != 1) return false;
    for (const AscFlag& f : s_.flags) {
      if (f.at == end) return false;
    }
    for (std::size_t i = 0; i < s_.symbols.size(); ++i) {
      for (const LtShape* shape : resolved_[i].shapes) {
        for (const LtPin& pin : *shape) {
          const Point o = orient({pin.x, pin.y}, s_.symbols[i].orientation);
          if (Point{s_.symbols[i].at.x + o.x, s_.symbols[i].at.y + o.y} == end) return false;
        }
      }
    }
    return true;
  }

  void placeText(const AscText& t) {
    const std::vector<std::string> rows = textRows(t.text);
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
    // Where the scale has brought the text onto a wire or part, the nearest free place below,
    // above or to the right of it.
    const Point wanted{x, y};
    Point chosen = wanted;
    auto free = [&](Point p) {
      for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!occupied_.rowFree({p.x, p.y + static_cast<long long>(i)},
                               std::min<std::size_t>(rows[i].size(), kTextExtent))) {
          return false;
        }
      }
      return true;
    };
    if (!free(wanted)) {
      for (long long d = 1; d <= 6; ++d) {
        const Point tries[] = {{x, y + d}, {x, y - d}, {x + 2 * d, y}, {x - 2 * d, y}};
        const auto found = std::find_if(std::begin(tries), std::end(tries), free);
        if (found != std::end(tries)) {
          chosen = *found;
          break;
        }
      }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Point p{chosen.x, chosen.y + static_cast<long long>(i)};
      layout_.rows.push_back({rows[i], p, false});
      occupied_.markRow(p, rows[i].size());
      layout_.take(p);
      layout_.take({p.x + std::min<long long>(rows[i].size(), kTextExtent) - 1, p.y});
    }
  }

  void placeFlag(const AscFlag& f) {
    const Point at = cell(f.at);
    // Away from the wires at the point: a wire leaving to the left puts the name right.
    int left = 0, right = 0, up = 0, down = 0;
    for (const AscWire& w : s_.wires) {
      for (const auto& [end, other] : {std::pair{w.a, w.b}, std::pair{w.b, w.a}}) {
        if (end != f.at) continue;
        if (other.x < end.x) ++left;
        if (other.x > end.x) ++right;
        if (other.y < end.y) ++up;
        if (other.y > end.y) ++down;
      }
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
    std::vector<Point> candidates;
    if (left > 0 && right == 0)
      candidates = {toRight, above, below, toLeft};
    else if (right > 0 && left == 0)
      candidates = {toLeft, above, below, toRight};
    else if (down > 0 && up == 0)
      candidates = {above, toRight, toLeft, below};
    else if (up > 0 && down == 0)
      candidates = {below, toRight, toLeft, above};
    else
      candidates = {toRight, toLeft, above, below};
    placeRow(f.name, candidates, 0);
  }

  void placeGround(Point at) {
    const int number = groundNumber();
    if (number < 0) {
      placeRow("GND", {{at.x - 1, at.y + 1}});
      return;
    }
    // The ground symbol hangs below its point, its lead on it.
    const AscOrientation o{1, false};
    Point corner{at.x - 4, at.y};
    if (const TerminalEntry* entry = terminalEntry(data_, symbols_.name(number));
        entry && !entry->terminals[0].empty() && entry->terminals[0].front()) {
      corner = {at.x - entry->terminals[0].front()->column,
                at.y - entry->terminals[0].front()->row};
    }
    addBlock(number, o, corner);
  }

  int groundNumber() {
    if (ground_ == 0) {
      ground_ = -1;
      for (int n = 1; n <= symbols_.count(); ++n) {
        const std::string name = lowerAscii(symbols_.name(n));
        if (name == "ground" || name == "masse") {
          ground_ = n;
          break;
        }
      }
    }
    return ground_;
  }

  // Puts a label row on the first candidate cell where it overlaps nothing, trying each
  // candidate moved further out when all are taken; the first candidate when nothing is free.
  // Puts a label row on the first candidate cell where it overlaps nothing, then on cells ever
  // further around the candidates; on the first candidate when nothing near is free.
  // A flag's name may touch its own point, so `gap` (the free cells wanted beside the row
  // towards the drawing) is 0 for flags.
  void placeRow(const std::string& text, const std::vector<Point>& candidates, long long gap = 1) {
    if (text.empty() || candidates.empty()) return;
    const std::size_t length = text.size();
    // Free cells before and after the row first, so two labels do not run together.
    for (const long long pad : {2, 1, 0}) {
      for (long long d = 0; d <= kLabelReach; ++d) {
        for (const Point& c : candidates) {
          const Point moves[] = {{0, d}, {0, -d}, {d, 0}, {-d, 0}};
          for (const Point& m : moves) {
            const Point p{c.x + m.x, c.y + m.y};
            if (labelFits(p, length, pad, gap)) {
              commitRow(text, p);
              return;
            }
            if (d == 0) break;
          }
        }
      }
    }
    commitRow(text, candidates.front());
  }

  // A label row on free cells, `pad` cells from other labels and at most one from the drawing.
  bool labelFits(Point p, std::size_t length, long long pad, long long gap = 1) const {
    const long long near = std::min(pad, gap);
    return occupied_.rowFree({p.x - near, p.y}, length + 2 * near) &&
           labels_.rowFree({p.x - pad, p.y}, length + 2 * pad);
  }

  void commitRow(const std::string& text, Point p) {
    layout_.rows.push_back({text, p, true});
    occupied_.markRow(p, text.size());
    labels_.markRow(p, text.size());
    layout_.take(p);
    layout_.take({p.x + std::min<long long>(text.size(), kTextExtent) - 1, p.y});
  }

  // The labels of a part as one group: beside a vertical part, above or below a horizontal
  // one, each in cells no symbol, wire or other label holds.
  void placeLabels(const Pending& p) {
    if (p.rows.empty()) return;
    std::size_t width = 0;
    for (const std::string& row : p.rows) width = std::max(width, row.size());
    const long long w = static_cast<long long>(width);
    const long long n = static_cast<long long>(p.rows.size());
    const long long midY = (p.ink.low.y + p.ink.high.y) / 2;
    const long long midX = (p.ink.low.x + p.ink.high.x) / 2;
    std::vector<Point> corners;  // top left cell of the group
    for (long long d = 0; d < kLabelReach; ++d) {
      const Point right{p.ink.high.x + 2 + d, midY - (n - 1) / 2};
      const Point left{p.ink.low.x - 1 - w - d, midY - (n - 1) / 2};
      const Point above{midX - (w - 1) / 2, p.ink.low.y - n - d};
      const Point below{midX - (w - 1) / 2, p.ink.high.y + 1 + d};
      if (p.vertical) {
        corners.insert(corners.end(), {right, left, above, below});
      } else {
        corners.insert(corners.end(), {above, below, right, left});
      }
    }
    for (const long long pad : {2, 1, 0}) {
      for (const Point& c : corners) {
        bool free = true;
        for (long long i = 0; i < n && free; ++i) {
          free = labelFits({c.x, c.y + i}, p.rows[i].size(), pad);
        }
        if (!free) continue;
        for (long long i = 0; i < n; ++i) commitRow(p.rows[i], {c.x, c.y + i});
        return;
      }
    }
    // No room for the group: each row on its own.
    for (long long i = 0; i < n; ++i) {
      const Point right{p.ink.high.x + 2, midY + i};
      placeRow(p.rows[i], {right,
                           {p.ink.low.x - 1 - static_cast<long long>(p.rows[i].size()), midY + i},
                           {midX, p.ink.low.y - 1 - i},
                           {midX, p.ink.high.y + 1 + i}});
    }
  }

  const Schematic& s_;
  const SymbolTable& symbols_;
  const AscFitData& data_;
  const std::vector<Resolved>& resolved_;
  const long long ux_, uy_;
  std::set<Point> ends_;
  Occupancy occupied_;
  Occupancy labels_;
  Layout layout_;
  std::vector<Pending> pendingLabels_;
  int ground_ = 0;
};

// The scales, LTspice units per column and per row: a cell is about twice as tall as wide, so
// a row takes twice the units of a column. At the readable scale a grid step is two columns
// and one row, which gives a resistor's pins the rows of its drawn symbol. Finer scales spread
// a small schematic over its size; coarser ones squeeze a large one into 200 x 70, the last
// being the coarsest that still reads.
constexpr std::pair<int, int> kReadableScale = {8, 16};
constexpr std::pair<int, int> kFinerScales[] = {{4, 8}, {6, 12}};
constexpr std::pair<int, int> kCoarserScales[] = {{12, 24}, {16, 32}};

bool fits(const Layout& layout, int columns, int rows) {
  if (layout.empty) return true;
  return layout.high.x - layout.low.x < columns && layout.high.y - layout.low.y < rows;
}

// Writes the layout into the drawing of the given size and counts what does not fit.
class Emitter {
 public:
  Emitter(AscFitted& out, int columns, int rows) : out_(out), columns_(columns), rows_(rows) {}

  void emit(const Layout& layout, Point shift) {
    auto at = [&](Point p) { return Point{p.x + shift.x, p.y + shift.y}; };
    for (const Segment& s : layout.wires) wire(at(s.a), at(s.b));
    for (const auto& [a, b] : layout.boxes) {
      const Point p = at(a), q = at(b);
      if (!inside(p) || !inside(q)) {
        ++left_;
        continue;
      }
      out_.commands.push_back(
          formatTwoPoint(CommandKind::Rect, 0, int(p.x), int(p.y), int(q.x), int(q.y)));
    }
    for (const PlacedBlock& b : layout.blocks) {
      const Point p = at(b.corner);
      if (!inside(p)) {
        ++left_;
        continue;
      }
      out_.commands.push_back(formatComp(b.number, b.orientation.number, int(p.x), int(p.y),
                                         b.orientation.isMirrored, b.name));
    }
    for (const Row& r : layout.rows) {
      text(r.text, at(r.at));
      if (r.isLabel) {
        const Point p = at(r.at);
        out_.labels.push_back({p.x, p.y, static_cast<long long>(r.text.size())});
      }
    }
    for (const PlacedPart& part : layout.parts) {
      AscFittedPart placed;
      placed.twoTerminal = part.twoTerminal;
      placed.box = part.box;
      for (const Point& pin : part.pins) {
        const Point p = at(pin);
        placed.pins.push_back({p.x, p.y});
      }
      out_.parts.push_back(std::move(placed));
    }
  }

  void finish(std::size_t unknown, const std::vector<std::string>& unknownNames) {
    if (unknown > 0) {
      std::string names;
      for (const std::string& name : unknownNames) {
        if (names.size() > 160) {
          names += ", ...";
          break;
        }
        names += (names.empty() ? "" : ", ") + name;
      }
      const std::string n = std::to_string(unknown);
      const std::string shown = windows1252ToUtf8(names);
      out_.messages.push_back(
          {AscMessageKind::Notice,
           bilingual(n +
                         " Bauteile fehlen in der Symbolbibliothek und sind als beschriftete "
                         "Kästen gezeichnet: " +
                         shown,
                     n + " parts are not in the symbol library and are drawn as labelled boxes: " +
                         shown)});
    }
    if (left_ > 0) {
      const std::string n = std::to_string(left_);
      const std::string size = std::to_string(columns_) + " x " + std::to_string(rows_);
      out_.messages.push_back(
          {AscMessageKind::Notice,
           bilingual(
               n + " Elemente passen nicht in " + size + " und wurden weggelassen oder gekürzt.",
               n + " items do not fit into " + size + " and were left out or cut.")});
    }
  }

 private:
  bool inside(Point p) const { return p.x >= 0 && p.y >= 0 && p.x < columns_ && p.y < rows_; }

  void wire(Point a, Point b) {
    if (a == b) return;
    const bool straight = a.x == b.x || a.y == b.y;
    if (!inside(a) || !inside(b)) {
      if (!straight) {
        ++left_;
        return;
      }
      // A straight wire keeps the part inside the drawing.
      const Point lo{std::min(a.x, b.x), std::min(a.y, b.y)};
      const Point hi{std::max(a.x, b.x), std::max(a.y, b.y)};
      ++left_;
      if (hi.x < 0 || hi.y < 0 || lo.x >= columns_ || lo.y >= rows_) return;
      a = {std::clamp<long long>(lo.x, 0, columns_ - 1), std::clamp<long long>(lo.y, 0, rows_ - 1)};
      b = {std::clamp<long long>(hi.x, 0, columns_ - 1), std::clamp<long long>(hi.y, 0, rows_ - 1)};
    }
    out_.commands.push_back(formatTwoPoint(straight ? CommandKind::Line : CommandKind::DirLine, 0,
                                           int(a.x), int(a.y), int(b.x), int(b.y)));
  }

  void text(std::string_view text, Point p) {
    if (text.empty()) return;
    if (p.y < 0 || p.y >= rows_ || p.x >= columns_ ||
        p.x + static_cast<long long>(text.size()) <= 0) {
      ++left_;
      return;
    }
    bool cut = false;
    if (p.x < 0) {
      text.remove_prefix(static_cast<std::size_t>(-p.x));
      p.x = 0;
      cut = true;
    }
    if (p.x + static_cast<long long>(text.size()) > columns_) {
      text = text.substr(0, static_cast<std::size_t>(columns_ - p.x));
      cut = true;
    }
    // The replay reads at most 21 commas of a text line, two of them before X and Y.
    int commas = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == ',' && ++commas > kMaxTextCommas - 2) {
        text = text.substr(0, i);
        cut = true;
        break;
      }
    }
    left_ += cut;
    if (!text.empty()) out_.commands.push_back(formatText(text, int(p.x), int(p.y)));
  }

  AscFitted& out_;
  int columns_, rows_;
  int left_ = 0;
};

}  // namespace

bool aliasMatches(std::string_view pattern, std::string_view name) {
  const std::string text = lowerAscii(name);
  const std::string_view t = text;
  // Greedy match with backtracking on the last "*".
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < t.size()) {
    if (p < pattern.size() && pattern[p] != '*' && pattern[p] == t[n]) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

AscFitData parseAscFitData(std::string_view terminalBytes, std::string_view aliasBytes) {
  AscFitData data;
  TerminalEntry* entry = nullptr;
  for (const std::string& line : splitLines(terminalBytes)) {
    if (line.empty() || line[0] == ';') continue;
    if (line.starts_with("</>")) {
      entry = nullptr;
      continue;
    }
    if (line[0] == '<' && line.back() == '>') {
      data.terminals.emplace_back();
      entry = &data.terminals.back();
      std::string_view names = std::string_view(line).substr(1, line.size() - 2);
      while (!names.empty()) {
        const std::size_t bar = names.find('|');
        entry->names.emplace_back(names.substr(0, bar));
        names = bar == std::string_view::npos ? std::string_view() : names.substr(bar + 1);
      }
      continue;
    }
    const auto fields = words(line);
    const int o = fields.empty() ? 0 : fields[0][0] - '0';
    if (!entry || fields[0].size() != 1 || o < 1 || o > 4) {
      data.messages.push_back("terminals.ini: " + line);
      continue;
    }
    auto& cells = entry->terminals[o - 1];
    cells.clear();
    for (std::size_t i = 1; i < fields.size(); ++i) {
      const std::string_view f = fields[i];
      const std::size_t comma = f.find(',');
      if (f == "-") {
        cells.emplace_back();
        continue;
      }
      int c = -1, r = -1;
      if (comma != std::string_view::npos) {
        std::from_chars(f.data(), f.data() + comma, c);
        std::from_chars(f.data() + comma + 1, f.data() + f.size(), r);
      }
      if (c >= 0 && c < kBlockColumns && r >= 0 && r < kBlockRows) {
        cells.push_back(BlockCell{c, r});
      } else if (i + 1 == fields.size()) {
        entry->ltspiceName = lowerAscii(f);
      } else {
        data.messages.push_back("terminals.ini: " + line);
        break;
      }
    }
  }
  for (const std::string& raw : splitLines(aliasBytes)) {
    const std::string_view line = trim(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    const std::size_t equals = line.find('=');
    const std::string_view pattern =
        equals == std::string_view::npos ? std::string_view() : trim(line.substr(0, equals));
    const std::string_view symbol =
        equals == std::string_view::npos ? std::string_view() : trim(line.substr(equals + 1));
    if (pattern.empty() || symbol.empty()) {
      data.messages.push_back("asc-aliases.ini: " + std::string(line) +
                              " (erwartet/expected: name pattern = library symbol)");
      continue;
    }
    data.aliases.push_back({lowerAscii(pattern), std::string(symbol)});
  }
  return data;
}

AscFitData loadAscFitData(const DataFolders& folders) {
  auto read = [&folders](std::string_view name) {
    const std::optional<std::filesystem::path> file = folders.find(name);
    return file ? readFile(*file) : FileRead{};
  };
  const FileRead terminals = read("terminals.ini");
  const FileRead aliases = read("asc-aliases.ini");
  return parseAscFitData(terminals.ok ? terminals.bytes : std::string(),
                         aliases.ok ? aliases.bytes : std::string());
}

AscFitted importAscFitted(std::string_view bytes, const SymbolTable& symbols,
                          const AscFitData& data, std::optional<std::pair<int, int>> size) {
  AscFitted out;
  const Schematic schematic = readSchematic(bytes);
  for (const std::string& line : schematic.badLines) {
    out.messages.push_back(
        {AscMessageKind::BadLine, windows1252ToUtf8(line) +
                                      " ist kein gültiges *.asc Kommando... / is not a valid "
                                      "*.asc line"});
  }
  std::vector<Resolved> resolved;
  std::vector<std::string> unknownNames;
  for (const AscSymbol& symbol : schematic.symbols) {
    resolved.push_back(resolve(symbol, symbols, data));
    if (resolved.back().number < 0) {
      const std::string name = symbolNameComponent(symbol.name);
      if (std::find(unknownNames.begin(), unknownNames.end(), name) == unknownNames.end()) {
        unknownNames.push_back(name);
      }
    }
  }
  const std::size_t unknown = static_cast<std::size_t>(std::count_if(
      resolved.begin(), resolved.end(), [](const Resolved& r) { return r.number < 0; }));

  auto layoutAt = [&](std::pair<int, int> scale) {
    return LayoutBuilder(schematic, symbols, data, resolved, scale.first, scale.second).build();
  };
  // The size: the one given, else the smallest that holds the drawing at the readable scale.
  // The scale: the finest that fits that size; for a schematic too large for 200 x 70 at the
  // readable scale, the first coarser one that fits, else the coarsest.
  ActiveSize chosenSize = size ? ActiveSize{size->first, size->second} : kActiveSizes.back();
  out.sizeNumber = size ? 0 : 4;
  std::pair<int, int> scale = kReadableScale;
  Layout layout = layoutAt(kReadableScale);
  bool fitted = false;
  if (size) {
    fitted = fits(layout, size->first, size->second);
  } else {
    for (std::size_t i = 0; i < kActiveSizes.size() && !fitted; ++i) {
      if (fits(layout, kActiveSizes[i].columns, kActiveSizes[i].rows)) {
        chosenSize = kActiveSizes[i];
        out.sizeNumber = static_cast<int>(i) + 1;
        fitted = true;
      }
    }
  }
  if (fitted) {
    for (const auto& finer : kFinerScales) {
      Layout trial = layoutAt(finer);
      if (fits(trial, chosenSize.columns, chosenSize.rows)) {
        scale = finer;
        layout = std::move(trial);
        break;
      }
    }
  } else {
    for (const auto& coarser : kCoarserScales) {
      scale = coarser;
      layout = layoutAt(coarser);
      if (fits(layout, chosenSize.columns, chosenSize.rows)) break;
    }
  }
  out.columns = chosenSize.columns;
  out.rows = chosenSize.rows;
  out.unitsPerColumn = scale.first;
  out.unitsPerRow = scale.second;
  // One free column and row around the drawing where there is room for them.
  Point shift{0, 0};
  if (!layout.empty) {
    const long long width = layout.high.x - layout.low.x + 1;
    const long long height = layout.high.y - layout.low.y + 1;
    shift = {-layout.low.x + (width + 2 <= chosenSize.columns ? 1 : 0),
             -layout.low.y + (height + 2 <= chosenSize.rows ? 1 : 0)};
  }
  Emitter emitter(out, chosenSize.columns, chosenSize.rows);
  emitter.emit(layout, shift);
  emitter.finish(unknown, unknownNames);
  return out;
}

AscFittedFileImport importAscFittedFile(Document& document, const std::filesystem::path& file,
                                        const AscFitData& data) {
  AscFittedFileImport result;
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return result;
  result.imported = true;
  const FileRead read = readFile(file, kMaxAscFileBytes);
  if (!read.ok) {
    result.messages.push_back({AscMessageKind::FileError, read.error});
    result.replay = replaceCommands(document, CommandList());
    return result;
  }
  for (const std::string& message : data.messages) {
    result.messages.push_back({AscMessageKind::BadLine, message});
  }
  AscFitted fitted = importAscFitted(read.bytes, document.symbols, data);
  document.grid.setActiveSize(fitted.columns, fitted.rows);
  result.replay = replaceCommands(document, std::move(fitted.commands));
  result.sizeNumber = fitted.sizeNumber;
  result.messages.insert(result.messages.end(), fitted.messages.begin(), fitted.messages.end());
  return result;
}

}  // namespace ombrex
