#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/element_table.h"
#include "circuit/pin_table.h"

namespace ombrex {

struct NetlistOptions {
  std::string title;             // the title line: the drawing's file name
  std::filesystem::path folder;  // where the files of .include and .lib directives are read
};

// A part as the netlist wrote it, UTF-8.
struct WrittenPart {
  int part = 0;                    // index in Circuit::parts
  std::string reference;           // its reference, or the one made up for it
  std::string value;               // of a one-line element: the text after its nodes; may be empty
  std::vector<std::string> lines;  // its element lines, without line ends
};

struct Netlist {
  std::string text;                // SPICE lines ending in "\n", UTF-8
  std::vector<Finding> findings;   // in reading order
  bool missingValue = false;       // a part it writes has no value: a simulator refuses it
  std::vector<WrittenPart> parts;  // in the order of the text
  // The name of each net of the circuit that is named by a label, as the text names it or
  // would (ground "0", "out" beside "OUT" made "out_2"); empty for the other nets.
  std::vector<std::string> netNames;
};

// The circuit as a SPICE netlist that ngspice and LTspice read: the title, one element line per
// part in reference order, the drawing's directives, the default models and subcircuits its parts
// use, ".end". Nets are named by their labels, ground is 0, the others are numbered.
Netlist writeNetlist(const Circuit& circuit, const PinTable& pins, const ElementTable& elements,
                     const NetlistOptions& options);

}  // namespace ombrex
