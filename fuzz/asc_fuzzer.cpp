// Arbitrary bytes as an LTspice schematic. Nothing may crash or read outside its arrays, the
// import must give the same commands twice, and whatever it produces must replay to the end:
// no command the import writes may stop the replay.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/command.h"
#include "document/document.h"
#include "import/asc_import.h"

namespace {

// Names that short LTspice names find, and pick points at the ends of their range.
ombrex::SymbolTable fuzzSymbols() {
  ombrex::SymbolTable table;
  const char* names[] = {"Resistor (res)", "Capacitor (cap)", "Source (e)", "Op-amp (opamp)",
                         "Diode"};
  int n = 0;
  for (const char* name : names) {
    ombrex::Symbol symbol;
    symbol.name = name;
    symbol.hasPickPoints = symbol.hasPickPointRecord = true;
    for (int o = 0; o < 4; ++o) {
      symbol.blocks[o].set(o, n % 6, 'A' + n);
      const std::int8_t x = static_cast<std::int8_t>((n + o) % 2 ? 9 : -9);
      symbol.pickPoints[o] = {x, static_cast<std::int8_t>(-x), static_cast<std::int8_t>(-x), x};
    }
    table.append(symbol);
    ++n;
  }
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ombrex::SymbolTable symbols = fuzzSymbols();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ombrex::AscImport first = ombrex::importAscText(bytes, symbols);
  const ombrex::AscImport second = ombrex::importAscText(bytes, symbols);
  if (!(first.commands == second.commands) || !(first.messages == second.messages)) {
    __builtin_trap();
  }
  if (first.commands.size() > ombrex::kMaxReplayLines) __builtin_trap();
  for (const std::string_view command : first.commands) {
    if (command.size() > ombrex::kMaxCommandLength) __builtin_trap();
  }

  static ombrex::Document document = [] {
    ombrex::Document d;
    d.setActiveSize(ombrex::kGridColumns, ombrex::kGridRows);
    d.setSymbols(symbols);
    return d;
  }();
  document.load(first.commands);
  const ombrex::ReplayResult replayed = document.replay();
  if (replayed.stopped || !replayed.messages.empty()) __builtin_trap();
  return 0;
}
