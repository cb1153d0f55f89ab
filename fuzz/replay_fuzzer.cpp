// Arbitrary bytes as a circuit file: split into commands and replayed at an active size taken
// from the first two bytes. The replay must never crash, hang or write outside the grid.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "document/circuit_file.h"
#include "document/document.h"

namespace {

struct Tables {
  ombrex::SymbolTable symbols;
  ombrex::MagLineTable magLines;
};

Tables makeTables() {
  Tables tables;
  ombrex::Symbol symbol;
  symbol.name = "Box";
  for (auto& block : symbol.blocks) {
    for (int c = 0; c < ombrex::kBlockColumns; ++c) block.set(c, 0, '-');
  }
  tables.symbols.append(symbol);
  ombrex::MagLineEntry any;
  any.matrix.fill('x');
  any.startChar = '+';
  any.startDirection = 2;
  tables.magLines.entries[0] = any;
  any.startDirection = 7;  // a digit the loader accepts but no direction
  tables.magLines.entries[1] = any;
  tables.magLines.count = 2;
  return tables;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Tables tables = makeTables();
  ombrex::Document document;
  document.setSymbols(tables.symbols);
  document.setMagLines(tables.magLines);
  if (size >= 2) {
    document.setActiveSize(1 + data[0] % 200, 1 + data[1] % 70);
    document.metrics = {1 + data[0] % 12, 1 + data[1] % 20};
    data += 2;
    size -= 2;
  }
  document.load(ombrex::parseCircuit(std::string_view(reinterpret_cast<const char*>(data), size)));
  document.replay();
  document.undo();
  return 0;
}
