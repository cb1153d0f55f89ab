// Arbitrary bytes as a circuit file: split into commands and replayed at an active size taken
// from the first two bytes. The replay must never crash, hang or write outside the grid.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "document/circuit_file.h"
#include "document/document.h"

namespace {

ombrex::Document makeDocument() {
  ombrex::Document document;
  ombrex::Symbol symbol;
  symbol.name = "Box";
  for (auto& block : symbol.blocks) {
    for (int c = 0; c < ombrex::kBlockColumns; ++c) block.set(c, 0, '-');
  }
  document.symbols.append(symbol);
  ombrex::MagLineEntry any;
  any.matrix.fill('x');
  any.startChar = '+';
  any.startDirection = 2;
  document.magLines.entries[0] = any;
  any.startDirection = 7;  // a digit the loader accepts but no direction
  document.magLines.entries[1] = any;
  document.magLines.count = 2;
  return document;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ombrex::Document prototype = makeDocument();
  ombrex::Document document = prototype;
  if (size >= 2) {
    document.grid.setActiveSize(1 + data[0] % 200, 1 + data[1] % 70);
    document.metrics = {1 + data[0] % 12, 1 + data[1] % 20};
    data += 2;
    size -= 2;
  }
  document.commands =
      ombrex::parseCircuit(std::string_view(reinterpret_cast<const char*>(data), size));
  ombrex::replay(document);
  ombrex::undo(document);
  return 0;
}
