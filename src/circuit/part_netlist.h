#pragma once

#include <string>
#include <vector>

#include "circuit/circuit.h"

namespace ombrex {

// A netlist reduced to what two circuits are compared by: each part by its reference, each of
// its pins by name on a net. Net numbers mean nothing beyond "same number, same net", so two
// netlists compare equal when they join the same pins, whatever the nets are called.
struct PartPin {
  std::string name;
  int net = -1;  // -1: on no net of its own (compared as a net holding only this pin)
};

struct NetlistPart {
  std::string reference;  // as written, compared without regard to case
  std::string symbol;     // what it is drawn as or named in its file, for messages only
  std::vector<PartPin> pins;
};

struct PartNetlist {
  std::vector<NetlistPart> parts;
  std::vector<std::string> netNames;  // by net number; empty for a net without a name
};

// The parts of a circuit read from a drawing, with the nets of their pins: the symbols that
// are parts (not joints, grounds, supplies or terminals), each under its reference.
PartNetlist partNetlist(const Circuit& circuit);

struct NetlistComparison {
  bool equal = true;
  // What differs, one line each, first netlist named "first": a part only in one, a pin only in
  // one, two pins that share a net in one and not in the other. At most `kMaxDifferences`.
  std::vector<std::string> differences;
  static constexpr std::size_t kMaxDifferences = 20;
};

// Compares two netlists up to the names of their nets: equal when they have the same parts (by
// reference), each with the same pins, and the pins share nets alike in both.
NetlistComparison compareNetlists(const PartNetlist& first, const PartNetlist& second,
                                  std::string_view firstName = "first",
                                  std::string_view secondName = "second");

}  // namespace ombrex
