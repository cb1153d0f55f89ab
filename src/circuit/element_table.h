#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/data_folders.h"

namespace ombrex {

// How a symbol is written in a netlist: one row of elements.ini.
enum class ElementForm : std::uint8_t {
  Element,      // one SPICE element line
  Pot,          // two resistors of half the value; pins end, end, wiper
  Transformer,  // two coupled inductors; pins primary, primary, secondary, secondary
  LeftOut,      // no simulation meaning
};

struct ElementRow {
  std::string symbol;  // a name of the symbol in pins.ini or the library (Windows-1252)
  ElementForm form = ElementForm::LeftOut;
  char letter = 0;                // the SPICE element letter of an Element
  std::vector<std::string> pins;  // pin names in node order
  std::string model;              // the default model or subcircuit; empty when none
  std::optional<std::string> fixed;
  bool optional = false;  // left out when it has no value
};

// A default model or subcircuit, as it is written after the directives.
struct DefaultModel {
  std::string name;
  std::string text;  // its lines, each ending in "\n"
};

struct ElementTable {
  std::vector<ElementRow> rows;
  std::vector<DefaultModel> models;

  const ElementRow* find(std::string_view symbol) const;
  const DefaultModel* model(std::string_view name) const;
};

struct ElementTableLoad {
  ElementTable table;
  std::vector<std::string> messages;  // one per line that could not be read
};

// Reads elements.ini: "NAME = KIND PINS... [model=M] [fixed=V] [optional]" rows, then the SPICE
// lines of the default models after "[models]".
ElementTableLoad parseElementTable(std::string_view bytes);
// elements.ini from the data folders; an empty table (every part left out) when there is none.
ElementTableLoad loadElementTable(const DataFolders& folders);

}  // namespace ombrex
