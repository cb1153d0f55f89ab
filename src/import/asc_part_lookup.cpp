#include "import/asc_part_lookup.h"

#include <algorithm>

#include "base/fields.h"
#include "import/asc_import.h"

namespace ombrex::ascfit {
namespace {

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

// The digital gates by their LTspice name ("and", "AND_2", "and3", "logic_and") and the
// library gate each is drawn as. The library's gates have one or two inputs; a name that asks
// for more ("AND_3") stays a box.
struct GateWord {
  std::string_view word;
  std::string_view gate;  // the gate's English name in the library
};
constexpr GateWord kGates[] = {{"nand", "NAND gate"},
                               {"nor", "NOR gate"},
                               {"xor", "XOR gate"},
                               {"and", "AND gate"},
                               {"or", "OR gate"},
                               {"inverter", "NOT gate (inverter)"},
                               {"inv", "NOT gate (inverter)"},
                               {"not", "NOT gate (inverter)"},
                               {"buffer", "Buffer"},
                               {"buf", "Buffer"},
                               {"schmitt", "Schmitt trigger"},
                               {"schmt", "Schmitt trigger"}};

// The gate a name asks for and the inputs it says it has (0 when it does not say): the gate's
// word, then nothing, a number or "_" and a number. Within LTspice's digital folder or after
// "logic_" any name that starts with a gate's word.
const GateWord* gateOf(std::string_view name, bool digitalFolder, int& inputs) {
  inputs = 0;
  const bool anyEnding = digitalFolder || name.starts_with("logic_");
  if (name.starts_with("logic_")) name.remove_prefix(6);
  for (const GateWord& g : kGates) {
    if (!name.starts_with(g.word)) continue;
    std::string_view rest = name.substr(g.word.size());
    if (rest.starts_with('_')) rest.remove_prefix(1);
    const bool number =
        !rest.empty() && rest.size() <= 2 &&
        std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (number) inputs = std::stoi(std::string(rest));
    if (rest.empty() || number || anyEnding) return &g;
  }
  return nullptr;
}

// The library symbol of a gate, found by any of its names in "terminals.ini" so that the
// German and French libraries find theirs too.
int gateSymbol(const SymbolTable& symbols, const AscFitData& data, std::string_view gate) {
  const TerminalEntry* entry = terminalEntry(data, std::string(gate));
  for (int n = 1; n <= symbols.count(); ++n) {
    const std::string& name = symbols.name(n);
    if (name == gate) return n;
    if (entry && std::find(entry->names.begin(), entry->names.end(), name) != entry->names.end())
      return n;
  }
  return -1;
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

}  // namespace

const TerminalEntry* terminalEntry(const AscFitData& data, const std::string& name) {
  for (const TerminalEntry& entry : data.terminals) {
    if (std::find(entry.names.begin(), entry.names.end(), name) != entry.names.end()) {
      return &entry;
    }
  }
  return nullptr;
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
  // A gate first: its pins are found from the wires around it. A gate with more inputs than
  // the library's is a box.
  int inputs = 0;
  if (const GateWord* g = gateOf(component, path.starts_with("digital\\"), inputs)) {
    const int number = gateSymbol(symbols, data, g->gate);
    const TerminalEntry* entry = number > 0 ? terminalEntry(data, symbols.name(number)) : nullptr;
    const int has = entry ? static_cast<int>(entry->terminals[0].size()) - 1 : 0;
    if (number > 0 && (inputs == 0 || inputs == has)) {
      r.gate = true;
      return finish(number, false);
    }
    if (inputs > has) return r;
  }
  // The whole-word lookup next, as the exact import does it.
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
  return r;
}

}  // namespace ombrex::ascfit
